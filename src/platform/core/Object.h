// SPDX-License-Identifier: MIT
#pragma once
#include <string>

// Base of everything with an engine instance id: scene objects, components and loaded assets.
// Ids are unique for the whole program run and never reused, so a stale id simply finds
// nothing; that is what makes `Ref<T>` read as none once its object is gone.
class Object {
  public:
    Object();
    Object(const Object&);  // a copy is a new object with a new id
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    int instanceId() const { return id_; }
    static Object* FindById(int id);
    static int LiveCount();

  private:
    int id_;
};
