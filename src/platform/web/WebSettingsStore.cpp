// SPDX-License-Identifier: MIT
#include "platform/web/WebSettingsStore.h"

#include "platform/web/WebPage.h"

// Passes every write to the inner store first and then asks the page for a write-back, unless a
// batch is open. Batches may nest: the depth counts them, so only the end that brings it back to
// zero syncs.
void WebSettingsStore::written() {
    if (batchDepth_ == 0) WebPage::SyncStorage();
}

void WebSettingsStore::SetInt(const std::string& key, int v) {
    inner_->SetInt(key, v);
    written();
}

void WebSettingsStore::SetFloat(const std::string& key, float v) {
    inner_->SetFloat(key, v);
    written();
}

void WebSettingsStore::SetString(const std::string& key, const std::string& v) {
    inner_->SetString(key, v);
    written();
}

void WebSettingsStore::DeleteKey(const std::string& key) {
    inner_->DeleteKey(key);
    written();
}

void WebSettingsStore::AddRun(const StoredRun& run, int keep) {
    inner_->AddRun(run, keep);
    written();
}

void WebSettingsStore::RaiseStars(int level, int stars) {
    inner_->RaiseStars(level, stars);
    written();
}

void WebSettingsStore::BeginBatch() {
    ++batchDepth_;
    inner_->BeginBatch();
}

bool WebSettingsStore::EndBatch() {
    bool stored = inner_->EndBatch();
    // Lowered before written() looks at it, so the outermost end syncs while one going from 2 to 1
    // does not. An unmatched end leaves the depth at zero, as a negative depth would hold back
    // later syncs.
    if (batchDepth_ > 0) --batchDepth_;
    written();
    return stored;
}
