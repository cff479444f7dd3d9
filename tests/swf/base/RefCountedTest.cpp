#include "swf/base/ref_counted.h"

#include <gtest/gtest.h>

using namespace vqswf;

namespace
{
struct Obj : ref_counted
{
	static int Alive;
	Obj() { ++Alive; }
	~Obj() override { --Alive; }
	smart_ptr<Obj> Next;
};
int Obj::Alive = 0;

Obj* make() { return new (swf::SMH_DEFAULT) Obj(); }
} // namespace

TEST(SwfRefCounted, LastStrongReferenceDestroysAndSelfAssignmentCountsNothing)
{
	Obj* o = make();
	EXPECT_EQ(o->get_ref_count(), 0);
	{
		smart_ptr<Obj> a(o);
		smart_ptr<Obj> b = a;
		EXPECT_EQ(o->get_ref_count(), 2);
		a = o;
		a = a;
		b.set_ref(o);
		EXPECT_EQ(o->get_ref_count(), 2);
	}
	EXPECT_EQ(Obj::Alive, 0);

	Obj* loose = make();
	EXPECT_EQ(Obj::Alive, 1); // never held: nothing here destroys it
	delete loose;
}

TEST(SwfRefCounted, AssignmentKeepsANewTargetThatOnlyTheOldOneHeld)
{
	smart_ptr<Obj> head(make());
	head->Next = make();
	Obj* second = head->Next.get_ptr();
	head = second; // the old head, holding the only reference to second, goes
	EXPECT_EQ(Obj::Alive, 1);
	EXPECT_EQ(head.get_ptr(), second);
	EXPECT_EQ(second->get_ref_count(), 1);
}

TEST(SwfRefCounted, WeakReferencesReadNullOnceTheObjectIsGone)
{
	weak_ptr<Obj> w1;
	weak_ptr<Obj> w2;
	weak_proxy* proxy;
	{
		smart_ptr<Obj> s(make());
		w1 = s.get_ptr();
		w1 = s.get_ptr();
		w2 = s.get_ptr();
		proxy = s->get_weak_proxy();
		EXPECT_EQ(proxy->get_ref_count(), 3); // the object's own, and one per weak reference
		EXPECT_EQ(w1.get_ptr(), s.get_ptr());
	}
	EXPECT_EQ(Obj::Alive, 0);
	EXPECT_FALSE(proxy->is_alive());
	EXPECT_EQ(w1.get_ptr(), nullptr);
	EXPECT_EQ(proxy->get_ref_count(), 1);
	w2 = nullptr; // the last holder frees the proxy (checked by the leak sanitizer)
	EXPECT_EQ(w2.get_ptr(), nullptr);
}
