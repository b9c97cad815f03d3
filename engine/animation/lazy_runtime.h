#pragma once
// The playing state of an animation component, made from its named definition on first use, so a
// scene can set the name after the component is added; made again when code names another. A name
// that fails to load is tried once and reported once, naming the component and its object.
#include <memory>
#include <string>

namespace engine {

class AssetStore;
class Component;

namespace lazy_runtime {
AssetStore* CurrentAssets();  // of the running engine; null when none runs
void ReportFailure(const Component& owner, const char* componentName, const std::string& error);
}  // namespace lazy_runtime

template <class Runtime>
class LazyRuntime {
public:
    // load(AssetStore&, name, error) returns the shared definition the runtime is made from.
    template <class Load>
    Runtime* Get(const std::string& name, const Component& owner, const char* componentName, Load load) {
        if (name != loadedName_) {
            runtime_.reset();
            failed_ = false;
            loadedName_ = name;
        }
        if (runtime_ || failed_ || name.empty()) return runtime_.get();
        AssetStore* assets = lazy_runtime::CurrentAssets();
        if (!assets) return nullptr;
        std::string error;
        auto definition = load(*assets, name, error);
        if (!definition) {
            failed_ = true;
            lazy_runtime::ReportFailure(owner, componentName, error);
            return nullptr;
        }
        runtime_ = std::make_unique<Runtime>(definition);
        return runtime_.get();
    }
    // What is loaded now, without loading.
    Runtime* Loaded() const { return runtime_.get(); }

private:
    std::unique_ptr<Runtime> runtime_;
    std::string loadedName_;
    bool failed_ = false;
};

}  // namespace engine
