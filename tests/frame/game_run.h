// Runs a real game binary headless as a child process, with a fresh documents folder and a
// script, and keeps its exit status, console output and the dumps it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/temp_folder.h"

namespace stallora::frame {

struct GameRun {
    int status = -1;
    std::string out, err;
    bool printed(const std::string& line) const { return count(line) > 0; }
    int count(const std::string& line) const {
        std::istringstream in(out);
        int n = 0;
        for (std::string l; std::getline(in, l);) n += l == line;
        return n;
    }
};

class GameFolder {
public:
    std::filesystem::path documents() const { return folder_.path() / "documents"; }
    std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

    void writeDocument(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(documents());
        std::ofstream(documents() / name) << text;
    }

    // Runs `binary` ("stallora" or "stallora-zarvik") with --headless, the documents folder, the
    // repository's configuration, the script and any extra options.
    GameRun run(const std::string& script, const std::vector<std::string>& options = {},
                const std::string& binary = "stallora") {
        std::filesystem::create_directories(documents());
        std::ofstream(file("script.txt")) << script;
        std::string command = quote(std::string(STALLORA_BINARY_DIR) + "/" + binary) + " --headless --documents " +
                              quote(documents().string()) + " --config " +
                              quote(std::string(STALLORA_SOURCE_DIR) + "/config/stallora.json") + " --script " +
                              quote(file("script.txt").string());
        for (const auto& o : options) command += " " + quote(o);
        command = "cd " + quote(folder_.path().string()) + " && " + command + " >out.txt 2>err.txt";
        int raw = std::system(command.c_str());
        GameRun result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = read("out.txt");
        result.err = read("err.txt");
        return result;
    }

    // A dump the run wrote (by its name in the script), or nothing.
    std::optional<nlohmann::json> dump(const std::string& name) const {
        std::string text = read(name);
        if (text.empty()) return std::nullopt;
        return nlohmann::json::parse(text);
    }

private:
    static std::string quote(const std::string& s) {
        std::string out = "'";
        for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return out + "'";
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_.path() / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    stallora::testing::TempFolder folder_;
};

// Every node of a dump, depth first.
inline void eachNode(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& f) {
    f(node);
    if (node.contains("children"))
        for (const auto& child : node["children"]) eachNode(child, f);
}

// A script line's action at a time counted from some start.
struct ScriptStep {
    int at;
    const char* action;
};
// The script lines of these steps, timed from `start`.
inline std::string scriptFrom(int start, std::initializer_list<ScriptStep> steps) {
    std::string out;
    for (const ScriptStep& s : steps) out += std::to_string(start + s.at) + " " + s.action + "\n";
    return out;
}

// The whole text of a file, or nothing.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first node of a dump named `name` that has `key`: that field, or null.
inline nlohmann::json fieldOf(const nlohmann::json& dump, const std::string& name, const std::string& key) {
    nlohmann::json found;
    eachNode(dump["root"], [&](const nlohmann::json& n) {
        if (n.value("name", "") == name && found.is_null() && n.contains(key)) found = n[key];
    });
    return found;
}

inline std::vector<nlohmann::json> nodesOfKind(const nlohmann::json& dump, const std::string& kind) {
    std::vector<nlohmann::json> out;
    eachNode(dump["root"], [&](const nlohmann::json& n) {
        if (n["kind"] == kind) out.push_back(n);
    });
    return out;
}

}  // namespace stallora::frame
