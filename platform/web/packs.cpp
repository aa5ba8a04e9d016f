#include "platform/web/packs.h"

#include <emscripten.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/render/assets.h"
#include "platform/runtime.h"

// Fetches one pack (tried again after 1, 2, 4 ... at most 30 s while the link is down) and writes
// its files into the virtual file system. A pack is a 4-byte little-endian length, that many bytes
// of JSON ([[path, size], ...]) and the files' bytes one after the other.
EM_JS(void, stalloraFetchPack, (int index, const char* siteName), {
    var name = UTF8ToString(siteName);
    var pause = 1000;
    function unpack(buffer) {
        var length = new DataView(buffer).getUint32(0, true);
        var files = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
        var at = 4 + length;
        files.forEach(function(entry) {
            var path = entry[0];
            FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
            FS.writeFile(path, new Uint8Array(buffer, at, entry[1]));
            at += entry[1];
        });
        if (at !== buffer.byteLength) throw new Error('the pack holds ' + buffer.byteLength + ' bytes, its list ' + at);
    }
    function attempt() {
        fetch(name, {credentials: 'same-origin'}).then(function(response) {
            if (!response.ok) throw new Error('HTTP ' + response.status);
            return response.arrayBuffer();
        }).then(function(buffer) {
            unpack(buffer);
            Module._stallora_pack_arrived(index);
        }).catch(function(error) {
            console.warn('stallora: fetching ' + name + ' failed (' + (error && error.message || error) + '); trying again');
            setTimeout(attempt, pause);
            pause = Math.min(30000, pause * 2);
        });
    }
    attempt();
});

namespace stallora::platform::web {

namespace {
struct Pack {
    std::string file;
    std::vector<std::string> scenes;  // the scenes that first need it; "*": every later one
    bool in = false;
};
struct Packs {
    std::vector<std::string> firstScenes;  // shown with the page's own pack alone
    std::vector<Pack> packs;
    bool fetching = false;
};
Packs* thePacks = nullptr;

bool holds(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A scene needs every pack up to the first that names it (or names every scene).
bool sceneReady(const std::string& scene) {
    if (holds(thePacks->firstScenes, scene)) return true;
    for (const Pack& pack : thePacks->packs) {
        if (!pack.in) return false;
        if (holds(pack.scenes, scene) || holds(pack.scenes, "*")) return true;
    }
    return true;
}

void fetchNext() {
    for (std::size_t i = 0; i < thePacks->packs.size(); ++i)
        if (!thePacks->packs[i].in) {
            stalloraFetchPack(int(i), thePacks->packs[i].file.c_str());
            return;
        }
}
}  // namespace

void gateScenesOnPacks(Runtime& runtime) {
    std::ifstream in("/packs.json");
    if (!in) return;
    auto list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded()) {
        consoleLine("packs: /packs.json cannot be read; every scene waits for nothing");
        return;
    }
    thePacks = new Packs;
    thePacks->firstScenes = list.value("firstScenes", std::vector<std::string>{});
    for (const auto& pack : list.value("packs", nlohmann::json::array()))
        thePacks->packs.push_back({pack.value("file", ""), pack.value("scenes", std::vector<std::string>{})});
    runtime.scenes.setEntryGate(sceneReady);
}

void fetchPacks() {
    if (!thePacks || thePacks->fetching) return;
    thePacks->fetching = true;
    fetchNext();
}

}  // namespace stallora::platform::web

extern "C" {

// A pack's files are in: lookups that found nothing before look again, and the next pack comes.
EMSCRIPTEN_KEEPALIVE void stallora_pack_arrived(int index) {
    using namespace stallora::platform;
    auto* packs = web::thePacks;
    if (!packs || index < 0 || std::size_t(index) >= packs->packs.size()) return;
    packs->packs[std::size_t(index)].in = true;
    setAssetFolders(assetFolders());
    consoleLine("packs: " + packs->packs[std::size_t(index)].file + " is in");
    web::fetchNext();
}
}
