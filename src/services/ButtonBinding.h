// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

// Adds a click listener that calls `fn` on its owner for as long as the owner lives. A field
// the template left empty is a set-up error naming the owner and the field, not a silent
// button that does nothing.
template <class Owner>
void BindButton(Owner& owner, const Ref<Button>& field, const char* fieldName,
                std::function<void(Owner&)> fn) {
    Button* b = field.get();
    if (!b)
        throw std::runtime_error(std::string(Owner::kTypeName) + " needs " + fieldName +
                                 " set in its template");
    Ref<Owner> self(&owner);
    b->AddListener([self, fn] {
        if (Owner* o = self.get()) fn(*o);
    });
}
