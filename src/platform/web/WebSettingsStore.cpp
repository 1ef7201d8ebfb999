#include "platform/web/WebSettingsStore.h"

#include "platform/web/WebPage.h"

void WebSettingsStore::SetInt(const std::string& key, int v) {
    inner_->SetInt(key, v);
    WebPage::SyncStorage();
}

void WebSettingsStore::SetFloat(const std::string& key, float v) {
    inner_->SetFloat(key, v);
    WebPage::SyncStorage();
}

void WebSettingsStore::SetString(const std::string& key, const std::string& v) {
    inner_->SetString(key, v);
    WebPage::SyncStorage();
}

void WebSettingsStore::DeleteKey(const std::string& key) {
    inner_->DeleteKey(key);
    WebPage::SyncStorage();
}
