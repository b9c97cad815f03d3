#pragma once
// A line (or lines) of text in its UIRect, in DejaVu Sans or Sans Bold, sized in virtual units so
// it scales with the canvas.
#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

enum class UITextAlign { Left = 0, Center = 1, Right = 2 };
enum class UITextVerticalAlign { Top = 0, Middle = 1, Bottom = 2 };

class UIText : public UIGraphic {
public:
    UIText() { raycastTarget = false; }  // labels let taps through to the button they sit on

    std::string text;
    float fontSize = 32;  // virtual units
    bool bold = false;
    UITextAlign alignment = UITextAlign::Center;
    UITextVerticalAlign verticalAlignment = UITextVerticalAlign::Middle;

    void SetText(std::string value) { text = std::move(value); }
    void Draw(Renderer& renderer, const UIDrawContext& context) override;
};

}  // namespace engine
