// SPDX-License-Identifier: MIT
#include "platform/core/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/scene/Json.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/ImageCheck.h"
#include "platform/ui/Material.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/StripSet.h"

namespace fs = std::filesystem;

namespace {
// Turns resource paths into files under two roots, the assets folder and then the generated one,
// and loads them as text, prefabs, sprites or materials. The loaders other than LoadText look in a
// process-wide cache first, then go through ResolveAsset, which logs a refused path once and
// returns nothing; LoadText reads anew each time and lets the refusal reach its caller. Cached
// objects are shared, so callers asking for the same path get the same instance. Changing either
// root empties the cache.
struct Cache {
    fs::path root;
    fs::path generated;
    std::map<std::string, std::shared_ptr<Prefab>> prefabs;
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::map<std::string, std::shared_ptr<Material>> materials;
    std::set<std::string> reported;
};
Cache& cache() {
    // The roots are searched for once, on the first call; later changes go through SetRoot and
    // SetGeneratedRoot.
    static Cache c{Resources::DefaultRoot(), Resources::DefaultGeneratedRoot(), {}, {}, {}, {}};
    return c;
}

std::optional<std::string> readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path executablePath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlink adds no terminator; the size passed above leaves a byte free for it.
    buf[n] = 0;
    return fs::path(buf);
}

// Whether `file`, links followed, lies inside `root`.
bool insideRoot(const fs::path& file, const fs::path& root) {
    std::error_code ec;
    fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    fs::path base = fs::canonical(root, ec);
    if (ec || base.empty()) return false;
    // Compared part by part, not as text: /opt/assets2/a.png begins with the text /opt/assets but
    // differs at the part assets2, so it is outside.
    auto it = real.begin();
    for (auto r = base.begin(); r != base.end(); ++r, ++it)
        if (it == real.end() || *it != *r) return false;
    return true;
}

}  // namespace

fs::path Resources::DefaultRoot() {
    // A non-empty variable wins without a check that the folder exists.
    if (const char* env = std::getenv("CLUSTERPOP_ASSETS"); env && *env) return fs::path(env);
    // Beside the executable first, so an installed or moved game runs from any folder: the
    // installed tree (games/ and share/games/clusterpop/, or bin/ and share/clusterpop/), then
    // a checkout's assets above its build.
    if (fs::path exe = executablePath(); !exe.empty()) {
        // For /usr/games/clusterpop this is /usr, so /usr/share/games/clusterpop is tried first.
        fs::path prefix = exe.parent_path().parent_path();
        for (fs::path installed :
             {prefix / "share" / "games" / "clusterpop", prefix / "share" / "clusterpop"})
            if (fs::exists(installed / "Scenes")) return installed;
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
             dir = dir.parent_path())
            if (fs::exists(dir / "assets" / "Scenes")) return dir / "assets";
    }
    return fs::absolute("assets");
}

fs::path Resources::DefaultGeneratedRoot() {
    fs::path exe = executablePath();
    if (exe.empty()) return {};
    std::error_code ec;
    // Climbs from the executable to a build folder, known by holding both CMakeCache.txt and
    // generated. Elsewhere the result is empty, which Resolve skips.
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path())
        if (fs::exists(dir / "CMakeCache.txt", ec) && fs::is_directory(dir / "generated", ec))
            return dir / "generated";
    return {};
}

void Resources::SetGeneratedRoot(const fs::path& dir) {
    // Entries are keyed by resource path alone, so ones loaded from the old folder would otherwise
    // still be served.
    ClearCache();
    cache().generated = dir;
}
const fs::path& Resources::GeneratedRoot() {
    return cache().generated;
}

void Resources::SetRoot(const fs::path& dir) {
    ClearCache();
    cache().root = dir;
}
const fs::path& Resources::Root() {
    return cache().root;
}

void Resources::CheckPath(const std::string& path) {
    // A zero byte would end the name early in system calls, although the checks here see the whole
    // string.
    bool bad = path.empty() || path[0] == '/' || path[0] == '\\' ||
               path.find(':') != std::string::npos || path.find('\\') != std::string::npos ||
               path.find('\0') != std::string::npos;
    if (!bad) {
        // Only a whole part equal to '..' is refused: 'a..b' passes, while 'a/../b' is refused
        // even though it stays inside.
        for (auto& part : fs::path(path))
            if (part == "..") bad = true;
    }
    if (bad)
        throw ResourcePathError("resource path '" + path +
                                "' is refused: it would leave the assets folder");
}

std::optional<fs::path> Resources::Resolve(const std::string& path,
                                           std::initializer_list<const char*> exts) {
    CheckPath(path);
    // The assets folder is searched with each extension before the generated one, so an asset
    // hides a generated file of the same name; within a folder the order of exts decides.
    for (const fs::path* root : {&Root(), &GeneratedRoot()}) {
        if (root->empty()) continue;
        for (const char* ext : exts) {
            fs::path p = *root / (path + ext);
            std::error_code ec;
            if (!fs::is_regular_file(p, ec)) continue;
            // The lexical check above cannot see symlinks: one inside the folder may point
            // anywhere on the machine. What is read must lie inside its folder once links are
            // followed.
            if (!insideRoot(p, *root))
                throw ResourcePathError("resource path '" + path +
                                        "' is refused: it leads out of the assets folder "
                                        "through a link");
            return p;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> Resources::ResolveAsset(const std::string& path,
                                                std::initializer_list<const char*> exts,
                                                const char* kind) {
    try {
        return Resolve(path, exts);
    } catch (const ResourcePathError& e) {
        // The key is kind plus path, so one path can be reported once per kind. A file that is
        // merely absent returns nullopt from the try and logs nothing.
        if (FirstReport(std::string(kind) + " " + path))
            Log::Error(std::string(kind) + " '" + path + "' cannot be used: " + e.what() +
                       "; the game goes on without it");
        return std::nullopt;
    }
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Resolve(path, {".csv", ".txt", ".json", ""});
    if (!file) return std::nullopt;
    return readFile(*file);
}

std::shared_ptr<Prefab> Resources::LoadPrefab(const std::string& path) {
    auto& c = cache();
    // Only successes are stored here, so a broken template is read and logged again on each call.
    if (auto it = c.prefabs.find(path); it != c.prefabs.end()) return it->second;
    auto file = ResolveAsset(path, {".json"}, "template");
    if (!file) return nullptr;
    auto text = readFile(*file);
    if (!text) {
        Log::Error("template '" + path + "' (" + file->string() + ") cannot be read");
        return nullptr;
    }
    Json j;
    try {
        j = Json::parse(*text);
    } catch (const std::exception& e) {
        Log::Error("template '" + path + "' (" + file->string() +
                   ") is not valid JSON: " + e.what());
        return nullptr;
    }
    if (!j.is_object()) {
        Log::Error("template '" + path + "' (" + file->string() + ") must hold one object");
        return nullptr;
    }
    auto p = std::make_shared<Prefab>(path, std::move(j));
    c.prefabs[path] = p;
    return p;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    auto& c = cache();
    if (auto it = c.sprites.find(path); it != c.sprites.end()) return it->second;
    std::shared_ptr<Sprite> s;
    // 8 is the length of 'builtin:', so 'builtin:dot' asks for 'dot'. These names never reach
    // CheckPath, which would refuse the colon.
    if (path.rfind("builtin:", 0) == 0) {
        s = Sprite::Builtin(path.substr(8));
    } else {
        // A large picture may come as strips instead (see StripSet).
        auto file = ResolveAsset(path, {".png", StripSet::kExtension}, "sprite");
        // An absent file is not cached, so a later call finds it once it is there.
        if (!file) return nullptr;
        int64_t w = 0, h = 0;
        std::string why = "is not a PNG file";
        bool readable = false;
        if (StripSet::IsStripSet(file->string())) {
            std::vector<StripSet::Strip> strips;
            readable = StripSet::Read(*file, strips, w, h, why);
            why = "cannot be drawn: " + why;
        } else {
            readable = ImageCheck::PngSize(*file, w, h);
        }
        if (!readable) {
            // Kept as a failure, so the file is reported once and not on every use.
            Log::Error("sprite '" + path + "' (" + file->string() + ") " + why);
            FirstReport("sprite " + path);  // reported here; template fields need not again
            // A null entry counts as found at the top, so later calls return null without opening
            // the file again.
            c.sprites[path] = nullptr;
            return nullptr;
        }
        std::string refusal = ImageCheck::Refusal(w, h);
        if (refusal.empty()) {
            s = std::make_shared<Sprite>(path, file->string(), static_cast<int>(w),
                                         static_cast<int>(h));
        } else {
            Log::Error("sprite '" + path + "' (" + file->string() + ") is refused: " + refusal +
                       "; drawn as nothing");
            // A refused picture still yields a sprite, sized 0 by 0 and marked, so callers can
            // tell it from an unreadable file, which gives null.
            s = std::make_shared<Sprite>(path, file->string(), 0, 0);
            s->SetRefused();
        }
    }
    c.sprites[path] = s;
    return s;
}

std::shared_ptr<Material> Resources::LoadMaterial(const std::string& path) {
    auto& c = cache();
    if (auto it = c.materials.find(path); it != c.materials.end()) return it->second;
    auto file = ResolveAsset(path, {".json", ".mat"}, "material");
    if (!file) return nullptr;
    auto text = readFile(*file);
    // One try covers parsing and the values, and the material is cached only at the end, so a
    // single wrong value rejects the whole file and nothing half-filled is kept.
    try {
        Json j = Json::parse(text.value_or(""));
        auto m = std::make_shared<Material>(j.value("shader", std::string()));
        if (j.contains("floats"))
            for (auto& [k, v] : j["floats"].items()) m->SetFloat(k, v.get<float>());
        // The first two components are required, as at() throws without them; a missing third or
        // fourth becomes 0, so [1, 2] gives (1, 2, 0, 0).
        if (j.contains("vectors"))
            for (auto& [k, v] : j["vectors"].items())
                m->SetVector(k, {v.at(0).get<float>(), v.at(1).get<float>(),
                                 v.size() > 2 ? v[2].get<float>() : 0,
                                 v.size() > 3 ? v[3].get<float>() : 0});
        c.materials[path] = m;
        return m;
    } catch (const std::exception& e) {
        Log::Error("material '" + path + "' (" + file->string() + ") is broken: " + e.what());
        return nullptr;
    }
}

// Drops only the cache's own references, so objects still held elsewhere live on, while the next
// load makes a new instance. The reported names go too, so old problems are logged again.
void Resources::ClearCache() {
    auto& c = cache();
    c.prefabs.clear();
    c.sprites.clear();
    c.materials.clear();
    c.reported.clear();
}

bool Resources::FirstReport(const std::string& what) {
    return cache().reported.insert(what).second;
}
