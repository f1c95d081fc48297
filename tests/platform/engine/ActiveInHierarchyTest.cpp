// The kept activeInHierarchy flag against the hierarchy walked by hand, through every change that
// can move it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// What the flag means: this object and every parent active, and the root outside the templates.
bool Walked(const SceneObject& o) {
    // Starts at the object itself, so its own switch counts as much as a parent's, and the first
    // inactive object ends the walk.
    const SceneObject* at = &o;
    while (true) {
        if (!at->activeSelf()) return false;
        Transform* parent = at->transform()->parent();
        // Only the topmost object's scene is asked. A root with no scene counts as outside the
        // templates.
        if (!parent) return !(at->scene() && at->scene()->templates);
        at = parent->gameObject();
    }
}

// One chain, root over mid over leaf, with `other` standing apart. The pointers own nothing and
// are good only as long as the Harness world they were made in.
struct Tree {
    SceneObject* root;
    SceneObject* mid;
    SceneObject* leaf;
    SceneObject* other;  // a second root
};

Tree MakeTree() {
    Tree t;
    t.root = SceneObject::Create("root");
    t.mid = SceneObject::Create("mid", t.root->transform());
    t.leaf = SceneObject::Create("leaf", t.mid->transform());
    t.other = SceneObject::Create("other");
    return t;
}

TEST(ActiveInHierarchyTest, KeptFlagMatchesTheWalkAfterEveryChange) {
    struct Case {
        const char* name;
        // A change returns only the objects it made itself; the loop below adds the four of the
        // tree.
        std::function<std::vector<SceneObject*>(Tree&)> change;  // returns objects to check too
    };
    const std::vector<Case> cases = {
        {"parent off",
         [](Tree& t) {
             t.root->SetActive(false);
             return std::vector<SceneObject*>{};
         }},
        {"middle off then leaf off and middle on",
         [](Tree& t) {
             // The leaf is switched off while mid already keeps it inactive, so its flag does not
             // move then. Switching mid back on must reach mid but stop at the leaf: mid true,
             // leaf false.
             t.mid->SetActive(false);
             t.leaf->SetActive(false);
             t.mid->SetActive(true);
             return std::vector<SceneObject*>{};
         }},
        {"moved under an inactive root",
         [](Tree& t) {
             t.other->SetActive(false);
             // Only mid gets a new parent, yet the leaf below it has to turn inactive too, while
             // root stays active.
             t.mid->transform()->SetParent(t.other->transform());
             return std::vector<SceneObject*>{};
         }},
        {"moved out from under an inactive root",
         [](Tree& t) {
             t.root->SetActive(false);
             // The leaf becomes a root of its own and must turn active, though root and mid stay
             // inactive.
             t.leaf->transform()->SetParent(nullptr);
             return std::vector<SceneObject*>{};
         }},
        {"child created under an inactive parent",
         [](Tree& t) {
             t.mid->SetActive(false);
             // The leaf's own switch is on, so the new child can learn that it is inactive only
             // from mid, two levels up.
             return std::vector<SceneObject*>{SceneObject::Create("late", t.leaf->transform())};
         }},
        {"copy of an inactive subtree",
         [](Tree& t) {
             t.mid->SetActive(false);
             SceneObject* copy = Instantiate(*t.root);
             std::vector<SceneObject*> all = {copy};
             // Going down by the first child reaches every copied object, because each level of
             // the chain has just one child: three objects in all.
             for (Transform* c = copy->transform(); !c->children().empty();) {
                 c = c->children().front();
                 all.push_back(c->gameObject());
             }
             return all;
         }},
        {"kept across scene loads",
         [](Tree& t) {
             t.root->SetActive(false);
             // The leaf is moved while root is off, and root comes back on afterwards. The walk
             // follows whatever parent the leaf has by then, so the expectation needs no knowledge
             // of where it went.
             DontDestroyOnLoad(t.leaf);
             t.root->SetActive(true);
             return std::vector<SceneObject*>{};
         }},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so no change leaks into the next one.
        engine::testing::Harness h;
        Tree t = MakeTree();
        std::vector<SceneObject*> check = c.change(t);
        for (SceneObject* o : {t.root, t.mid, t.leaf, t.other}) check.push_back(o);
        for (SceneObject* o : check)
            EXPECT_EQ(o->activeInHierarchy(), Walked(*o)) << c.name << ": " << o->name;
    }
}

TEST(ActiveInHierarchyTest, TemplatesAreNeverActiveAndTheirCopiesAre) {
    engine::testing::Harness h;
    // The function fills in the template's root, and Get returns the template itself, not a copy.
    // The lid is its only child, so front() finds it.
    Templates::Register("crate", [](SceneObject& root) { SceneObject::Create("lid", root.transform()); });
    SceneObject* crate = Templates::Get("crate");
    ASSERT_NE(crate, nullptr);
    SceneObject* lid = crate->transform()->children().front()->gameObject();
    EXPECT_FALSE(crate->activeInHierarchy());
    EXPECT_FALSE(lid->activeInHierarchy());
    // The flag cannot simply be copied along with the object: it is false on the template and must
    // be true on the copy and on the copy's lid.
    SceneObject* copy = Instantiate(*crate);
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_TRUE(copy->transform()->children().front()->gameObject()->activeInHierarchy());
}

}  // namespace
