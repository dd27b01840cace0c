// JSON assets: any document read through the resource store, and as a template, instantiated with every
// component its entries name.

#include "FuzzInput.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::shared_ptr<engine::ResourceStore> store = [] {
        auto made = engine::ResourceStore::InMemory();
        engine::Resources::UseStore(made);
        return made;
    }();
    constexpr std::string_view PATH = "Fuzz/Asset";
    engine::Resources::Release(PATH);
    store->Put(std::string(PATH) + ".json", std::string(gromble::fuzz::Text(data, size)));

    engine::Resources::LoadJson(PATH, "");
    engine::Resources::TypeNameOf(PATH);
    if (const std::shared_ptr<engine::Template> made = engine::Resources::Load<engine::Template>(PATH)) {
        made->Instantiate();
    }
    engine::Resources::Release(PATH);
    engine::Engine::Instance().ResetForTests();
    return 0;
}
