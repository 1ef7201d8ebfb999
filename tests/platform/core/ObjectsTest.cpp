// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/WorldFixture.h"

// Exercises the object tree and what hangs on it: lookup by path, name, id and type, sibling
// order, handles that go empty, and the placement of transforms and rectangles. Objects are made
// through the fixture's world, and Destroy only marks them, so tests call step() before expecting
// a handle to read none. The geometry tests check world values worked out by hand from local ones.
class ObjectsTest : public WorldFixture {};

TEST_F(ObjectsTest, HierarchyFindAndSiblingOrder) {
    auto* root = world().CreateObject("Canvas");
    auto* a = world().CreateObject("A", root);
    auto* b = world().CreateObject("B", root);
    auto* c = world().CreateObject("C", a);
    EXPECT_EQ(root->GetChild(0), a);
    EXPECT_EQ(root->GetChild(1), b);
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_EQ(world().Find("Canvas/A/C"), c);
    EXPECT_EQ(world().Find("C"), c);
    EXPECT_EQ(root->Find("A/C"), c);
    EXPECT_EQ(c->path(), "Canvas/A/C");

    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(1), a);
    // An index past the end is clamped to the last place, which is 1 with two children.
    a->SetSiblingIndex(1000);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), a);

    // Find by path or name only sees active objects; a child path search sees inactive ones.
    a->SetActive(false);
    // Only A was switched off, but C counts as inactive because its parent is.
    EXPECT_EQ(world().Find("Canvas/A/C"), nullptr);
    EXPECT_EQ(world().Find("C"), nullptr);
    EXPECT_EQ(root->Find("A/C"), c);
}

TEST_F(ObjectsTest, InstanceIdsAreUniqueAndRefsReadNoneAfterDestroy) {
    auto* a = world().CreateObject("A");
    auto* b = world().CreateObject("B");
    EXPECT_NE(a->instanceId(), b->instanceId());
    auto* img = a->AddComponent<Image>();
    Ref<GameObject> ra(a);
    Ref<Image> ri(img);
    world().Destroy(a);
    EXPECT_TRUE(ra) << "destruction waits for the end of the frame";
    step();
    EXPECT_FALSE(ra);
    // The Image goes with the object that holds it, so its handle empties too.
    EXPECT_FALSE(ri);
    EXPECT_TRUE(ra == nullptr);
    EXPECT_EQ(ra.get(), nullptr);
}

// Objects are found by id through pages of ids: across page edges, after whole pages have been
// freed, and for ids never handed out, a handle names its own object or none.
TEST_F(ObjectsTest, HandlesFindTheirObjectsAcrossThousandsMadeAndFreed) {
    // Counted first because the fixture may already hold live objects. Only the difference is
    // checked.
    int before = Object::LiveCount();
    // After the step many of these pointers dangle. They may be compared as addresses but not
    // followed.
    std::vector<GameObject*> made;
    for (int i = 0; i < 5000; ++i) made.push_back(world().CreateObject("o" + std::to_string(i)));
    std::vector<Ref<GameObject>> refs(made.begin(), made.end());
    // Every other one, then a whole run, so some pages empty out entirely.
    for (size_t i = 0; i < made.size(); ++i)
        if (i % 2 == 0 || (i > 1000 && i < 4000)) world().Destroy(made[i]);
    step();
    int kept = 0;
    for (size_t i = 0; i < refs.size(); ++i) {
        // Must mirror the condition used for destroying above. It leaves the odd indexes up to 999
        // and from 4001, 1000 objects in all.
        bool alive = !(i % 2 == 0 || (i > 1000 && i < 4000));
        kept += alive;
        ASSERT_EQ(refs[i].get(), alive ? made[i] : nullptr) << "object " << i;
    }
    EXPECT_EQ(Object::LiveCount(), before + kept);
    GameObject* later = world().CreateObject("later");
    EXPECT_EQ(Object::FindById(later->instanceId()), later);
    // Ids just past the newest, far past it, zero and negative must all give null, not a lookup
    // outside the pages.
    EXPECT_EQ(Object::FindById(later->instanceId() + 1), nullptr);
    EXPECT_EQ(Object::FindById(later->instanceId() + 1000000), nullptr);
    EXPECT_EQ(Object::FindById(0), nullptr);
    EXPECT_EQ(Object::FindById(-5), nullptr);
}

TEST_F(ObjectsTest, ComponentsOfTypeIncludingInactiveInCreationOrder) {
    auto* a = world().CreateObject("A");
    auto* b = world().CreateObject("B");
    // The Text on B is made first although A is the older object, so the order checked below is
    // that of the components.
    auto* t1 = b->AddComponent<Text>();
    auto* t2 = a->AddComponent<Text>();
    b->SetActive(false);
    auto active = world().FindObjectsOfType<Text>();
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0], t2);
    auto all = world().FindObjectsOfType<Text>(true);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], t1);
    EXPECT_EQ(all[1], t2);
    auto* child = world().CreateObject("child", a);
    auto* t3 = child->AddComponent<Text>();
    child->SetActive(false);
    // The object's own Text counts as well. The inactive child's does not.
    EXPECT_EQ(a->GetComponentsInChildren<Text>().size(), 1u);
    auto withInactive = a->GetComponentsInChildren<Text>(true);
    ASSERT_EQ(withInactive.size(), 2u);
    EXPECT_EQ(withInactive[1], t3);
}

TEST_F(ObjectsTest, TransformsComposeScaleRotationAndPosition) {
    auto* parent = world().CreateObject("P");
    parent->setLocalPosition({10, 0, 0});
    parent->setLocalScale({2, 2, 1});
    parent->setLocalRotation(90);
    auto* child = world().CreateObject("C", parent);
    child->setLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90
    // degrees to (0, 2) and moves to (10, 2).
    Vec3 w = child->position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    EXPECT_NEAR(child->rotation(), 90, 1e-4);
    EXPECT_NEAR(child->lossyScale().x, 2, 1e-6);

    // The same steps undone: less the parent's position this is (0, -4), turned back (-4, 0),
    // halved (-2, 0).
    child->setPosition({10, -4, 0});
    EXPECT_NEAR(child->localPosition().x, -2, 1e-4);
    EXPECT_NEAR(child->localPosition().y, 0, 1e-4);

    // Re-parenting keeps the world placement unless asked to keep the local one.
    auto* other = world().CreateObject("O");
    child->SetParent(other, true);
    EXPECT_NEAR(child->position().x, 10, 1e-4);
    EXPECT_NEAR(child->position().y, -4, 1e-4);
    // The local (10, -4) it had under O now counts from P, so the child moves in the world.
    child->SetParent(parent, false);
    EXPECT_NEAR(child->localPosition().x, 10, 1e-4);
}

TEST_F(ObjectsTest, RectanglesHaveCornersAroundThePivot) {
    auto* canvas = world().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    auto* r = world().CreateObject("R", canvas);
    r->setSizeDelta({100, 50});
    r->setAnchoredPosition({192, 0});
    Vec3 c[4];
    r->GetWorldCorners(c);
    // Canvas units are 1/192 world units.
    EXPECT_NEAR(c[0].x, (192 - 50) / 192.0, 1e-5);
    EXPECT_NEAR(c[0].y, -25 / 192.0, 1e-5);
    EXPECT_NEAR(c[1].y, 25 / 192.0, 1e-5);
    EXPECT_NEAR(c[2].x, (192 + 50) / 192.0, 1e-5);
    EXPECT_NEAR(c[3].y, -25 / 192.0, 1e-5);
    EXPECT_TRUE(r->ContainsWorldPoint({1.0f, 0.0f}));
    EXPECT_FALSE(r->ContainsWorldPoint({0.0f, 0.0f}));
    // The anchored position stays at 192 units, but it now places the bottom left corner, hence x
    // = 1. The corners are a copy and have to be fetched again.
    r->setPivot({0, 0});
    r->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 1.0, 1e-5);
}
