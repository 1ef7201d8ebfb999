// SPDX-License-Identifier: MIT
// Reopening the settings store from arbitrary bytes in settings.db: the store always opens
// (moving a bad file aside), reads give values or defaults, and what is written afterwards
// is there when the store is opened again: a file of any shape is either used or moved aside,
// never left in place with every write failing; a records table of any shape never holds the
// settings back.
#include <fstream>

#include "FuzzSupport.h"
#include "platform/store/SettingsBatch.h"
#include "platform/store/SqliteSettingsStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    fuzz::Quiet();
    fs::path dir = fuzz::Scratch() / "data";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    fs::path file = dir / "settings.db";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        SqliteSettingsStore store(file);
        (void)store.GetInt("currLevelUn", 0);
        (void)store.GetInt("scoreUn", 0);
        (void)store.GetFloat("volume", 1.0f);
        (void)store.GetString("lang", "en");
        (void)store.HasKey("musicOnUn");
        for (const StoredRun& r : store.Runs())
            if (r.level < 1 || r.score < 0)
                fuzz::Fail("a records row the game cannot have written");
        {
            // The end of a run: its record with the fresh start. A records table of any shape
            // may lose the record (reported), never the settings written with it.
            SettingsBatch batch(store);
            store.AddRun({6, 4200, "2027-01-02T10:00:00Z"}, 10);
            store.SetInt("currLevelUn", 7);
            store.SetInt("scoreUn", 1140);
        }
        store.SetString("lang", "ms");
        store.SetFloat("volume", 0.5f);
        store.DeleteKey("musicOnUn");
        if (!store.writable() || store.unsavedChanges() != 0)
            fuzz::Fail("the store opened but its writes fail");
    }
    SqliteSettingsStore again(file);
    if (again.GetInt("currLevelUn", -1) != 7)
        fuzz::Fail("an integer written to the store was lost");
    if (again.GetInt("scoreUn", -1) != 1140) fuzz::Fail("a batch was stored in part");
    if (again.GetString("lang", "") != "ms") fuzz::Fail("a string written to the store was lost");
    if (again.GetFloat("volume", -1.0f) != 0.5f)
        fuzz::Fail("a float written to the store was lost");
    if (again.HasKey("musicOnUn")) fuzz::Fail("a deleted key came back");
    return 0;
}
