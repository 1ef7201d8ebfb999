// SPDX-License-Identifier: MIT
#include "localisation/langSelect.h"

#include <string>
#include <vector>

#include "localisation/CSVReader.h"
#include "localisation/i18n.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Dropdown.h"

// Builds the language drop-down on Awake from the two rows that loading the table leaves in
// CSVReader: `language` supplies the names shown, `header` the codes. A pick goes through
// i18n::setLanguage, which stores the code and re-renders the registered components.
REGISTER_COMPONENT(langSelect);

void langSelect::Awake() {
    Dropdown* dd = gameObject()->GetComponent<Dropdown>();
    dropdown = dd;
    if (!dd) return;
    dd->ClearOptions();
    // Must come before the two rows are read, because choosing the language is what loads the
    // table that fills them.
    i18n::initLocale("");
    std::string current = i18n::getLanguage();

    const auto& header = CSVReader::header;
    const auto& names = CSVReader::language;
    // Skips the key column and, where present, the description: "key,desc,english" starts at 2,
    // "key,english" at 1.
    int start = header.size() > 1 && header[1] == "desc" ? 2 : 1;
    int selected = 0;
    std::vector<std::string> options;
    for (int i = start; i < static_cast<int>(names.size()); ++i) {
        if (names[i].empty()) continue;
        options.push_back(names[i]);
        if (i < static_cast<int>(header.size()) && header[i] == current) selected = i - start;
    }
    if (!options.empty()) dd->AddOptions(options);
    // Before the handler exists, so pre-selecting changes no language.
    dd->setValue(selected);

    Ref<Dropdown> self = dd;
    dd->AddValueChangedListener([self, start](int idx) {
        Dropdown* d = self.get();
        std::string shown =
            d && idx >= 0 && idx < static_cast<int>(d->options().size()) ? d->options()[idx] : "";
        Log::Info("Select:" + shown);
        if (idx >= 0 && idx + start < static_cast<int>(CSVReader::header.size()))
            i18n::setLanguage(CSVReader::header[idx + start]);
    });
}
