/*
 * Looks components up by concrete type, by base class and by an interface that is no component,
 * first on single objects and then across the world, and checks that a system lives only as long
 * as its world. Small empty classes make up the hierarchy being searched. The fixture's Harness
 * gives each test a world of its own, so a search by type meets only what that test made. The
 * order in which components are added decides the expected answers.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Car and Truck answer to Vehicle and Behaviour, while Sign is only a Component and must never
// turn up in either query.
class Vehicle : public Behaviour {};
class Car : public Vehicle {};
class Truck final : public Vehicle {};
class Sign : public Component {};
// Not a component, so a lookup has to cross from the component to its other base, as dynamic_cast
// does. The resulting pointer may differ in address from the component's.
class Tappable {
public:
    virtual ~Tappable() = default;
};
class TapButton : public Behaviour, public Tappable {};

class LookupSystem : public System {
public:
    int hits = 0;
};

class ComponentLookupTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

// Lookups by a base class answer as dynamic_cast does, on the first query of a concrete type
// and on later ones, for objects made directly and for copies.
TEST_F(ComponentLookupTest, BaseClassQueriesFindDerivedComponentsInOrder) {
    auto* o = SceneObject::Create("road");
    // The indexes into components() below rest on this order: transform 0, Sign 1, Car 2, Truck 3,
    // TapButton 4.
    auto* sign = o->AddComponent<Sign>();
    auto* car = o->AddComponent<Car>();
    auto* truck = o->AddComponent<Truck>();
    auto* tap = o->AddComponent<TapButton>();
    SceneObject* copy = Instantiate(*o);
    for (SceneObject* obj : {o, copy}) {
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(obj->name + " round " + std::to_string(round));
            auto& cs = obj->components();
            EXPECT_EQ(obj->GetComponent<Transform>(), obj->transform());
            EXPECT_EQ(obj->GetComponent<Component>(), cs[0].get());
            EXPECT_EQ(obj->GetComponent<Sign>(), cs[1].get());
            // Car and Truck both match; the Car wins because it was added first.
            EXPECT_EQ(obj->GetComponent<Vehicle>(), cs[2].get());
            EXPECT_EQ(obj->GetComponent<Behaviour>(), cs[2].get());
            EXPECT_EQ(obj->GetComponent<Truck>(), cs[3].get());
            EXPECT_EQ(obj->GetComponent<Tappable>(), dynamic_cast<Tappable*>(cs[4].get()));
            // Vehicle matches Car and Truck; Behaviour matches those two and TapButton, which
            // makes three.
            EXPECT_EQ(obj->GetComponents<Vehicle>().size(), 2u);
            EXPECT_EQ(obj->GetComponents<Behaviour>().size(), 3u);
            EXPECT_EQ(obj->GetComponent<RectTransform>(), nullptr);
            // cs[2] is held through a base pointer, yet its id has to be that of the concrete
            // class.
            EXPECT_EQ(cs[2]->typeId(), ComponentTypeId<Car>());
        }
    }
    EXPECT_EQ(o->GetComponent<Vehicle>(), car);
    EXPECT_EQ(o->GetComponent<Truck>(), truck);
    EXPECT_EQ(o->GetComponent<Sign>(), sign);
    EXPECT_NE(copy->GetComponent<TapButton>(), tap);

    auto* plain = SceneObject::Create("plain");
    plain->AddComponent<Sign>();
    EXPECT_EQ(plain->GetComponent<Vehicle>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Truck>(), nullptr);
    EXPECT_EQ(plain->GetComponent<Tappable>(), nullptr);
}

TEST_F(ComponentLookupTest, ReplacedTransformIsFoundAsItsOwnTypeAndAsTransform) {
    // The object's transform is the RectTransform itself, so one pointer answers both queries
    // below.
    RectTransform* rt = RectTransform::Create("panel");
    SceneObject* o = rt->gameObject();
    EXPECT_EQ(o->GetComponent<RectTransform>(), rt);
    EXPECT_EQ(o->GetComponent<Transform>(), rt);
    SceneObject* copy = Instantiate(*o);
    // The copy must get a transform of its own that is still a RectTransform, not a plain
    // Transform or the original's.
    EXPECT_NE(copy->transform(), rt);
    EXPECT_EQ(copy->GetComponent<RectTransform>(), copy->transform());
}

TEST_F(ComponentLookupTest, FindObjectOfTypeByBaseSkipsDisabledAndInactive) {
    auto* a = SceneObject::Create("a")->AddComponent<Car>();
    auto* b = SceneObject::Create("b")->AddComponent<Truck>();
    auto* c = SceneObject::Create("c")->AddComponent<Car>();
    // `a` drops out by its own enabled switch and `c` by its inactive object, which leaves `b` as
    // the only match.
    a->SetEnabled(false);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Vehicle>(), b);
    EXPECT_EQ(FindObjectsOfType<Vehicle>(), (std::vector<Vehicle*>{b}));
    // Passing true lets both back in, and the result keeps the order of creation.
    EXPECT_EQ(FindObjectsOfType<Vehicle>(true), (std::vector<Vehicle*>{a, b, c}));
    // Both cars are ruled out, and `b` is a Truck, so nothing matches.
    EXPECT_EQ(FindObjectOfType<Car>(), nullptr);
}

TEST_F(ComponentLookupTest, SystemsAreOnePerWorld) {
    // FindSystem only looks: it returns null and installs nothing.
    EXPECT_EQ(World::Get().FindSystem<LookupSystem>(), nullptr);
    LookupSystem& s = World::Get().InstallSystem<LookupSystem>();
    s.hits = 3;
    EXPECT_EQ(&World::Get().GetSystem<LookupSystem>(), &s);
    EXPECT_EQ(World::Get().FindSystem<LookupSystem>(), &s);
    // Restart replaces the world and its systems with it, so `s` must not be used after this line.
    h.Restart();
    EXPECT_EQ(World::Get().FindSystem<LookupSystem>(), nullptr);
}

}  // namespace
