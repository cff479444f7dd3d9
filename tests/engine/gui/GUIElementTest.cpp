#include "engine/gui/IGUIElement.h"
#include "engine/io/CFileSystem.h"
#include "engine/xml/CAttributes.h"

#include <gtest/gtest.h>

#include <climits>

using namespace ruv;
using namespace ruv::gui;

namespace
{

typedef core::rect<s32> R;

IGUIElement* element(IGUIElement* parent, const R& r, s32 id = -1)
{
	IGUIElement* e = new (EMH_DEFAULT) IGUIElement(EGUIET_ELEMENT, nullptr, parent, id, r);
	if (parent)
		e->drop(); // the parent holds it
	return e;
}

// A parent at 10, 10 of the given size and one child in it.
struct Tree
{
	explicit Tree(s32 w = 100, s32 h = 100) : Parent(element(nullptr, R(10, 10, 10 + w, 10 + h))) {}
	~Tree() { Parent->drop(); }
	void resize(s32 w, s32 h) { Parent->setRelativePosition(R(10, 10, 10 + w, 10 + h)); }
	IGUIElement* Parent;
};

TEST(GUIElement, EdgesFollowTheParentsGrowthByTheirAlignment)
{
	struct Case
	{
		EGUI_ALIGNMENT left, right;
		s32 growth;
		R expected;
	};
	const Case cases[] = {
		{EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, 10, R(20, 0, 70, 10)}, // grows with the parent
		{EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, 10, R(30, 0, 70, 10)}, // keeps its distance to the right edge
		{EGUIA_CENTER, EGUIA_CENTER, 10, R(25, 0, 65, 10)},
		{EGUIA_CENTER, EGUIA_CENTER, 11, R(25, 0, 65, 10)}, // half of 11 truncates to 5
		{EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, 10, R(20, 0, 60, 10)},
	};
	for (const Case& c : cases)
	{
		Tree t;
		IGUIElement* child = element(t.Parent, R(20, 0, 60, 10));
		child->setAlignment(c.left, c.right, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
		t.resize(100 + c.growth, 100);
		EXPECT_EQ(child->getRelativePosition(), c.expected) << c.left << " " << c.right << " " << c.growth;
		EXPECT_EQ(child->getAbsolutePosition(), c.expected + core::position2d<s32>(10, 10));
	}
}

TEST(GUIElement, CentredEdgesMoveByTheTruncatedHalfOfEachChange)
{
	Tree t;
	IGUIElement* child = element(t.Parent, R(20, 20, 60, 60));
	child->setAlignment(EGUIA_CENTER, EGUIA_CENTER, EGUIA_CENTER, EGUIA_CENTER);
	t.resize(111, 100);
	t.resize(122, 100);
	EXPECT_EQ(child->getRelativePosition(), R(30, 20, 70, 60));
	t.resize(100, 89); // shrinking by 11 moves up by 5, toward zero
	EXPECT_EQ(child->getRelativePosition(), R(19, 15, 59, 55));
}

TEST(GUIElement, ScaledEdgeKeepsItsFractionOfTheParent)
{
	Tree t(200, 100);
	IGUIElement* child = element(t.Parent, R(0, 0, 150, 10));
	child->setAlignment(EGUIA_SCALE, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
	child->setRelativePosition(R(50, 0, 150, 10));
	EXPECT_FLOAT_EQ(child->getScaleRect().topLeft.X, 0.25f);
	t.resize(400, 100);
	EXPECT_EQ(child->getRelativePosition().topLeft.X, 100);
}

TEST(GUIElement, ScaleFractionOverAnEmptyParentIsZero)
{
	Tree t(0, 0);
	IGUIElement* child = element(t.Parent, R(0, 0, 10, 10));
	child->setAlignment(EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE, EGUIA_SCALE);
	child->setRelativePosition(R(5, 5, 50, 50));
	const core::rect<f32>& s = child->getScaleRect();
	EXPECT_EQ(s, core::rect<f32>(0.f, 0.f, 0.f, 0.f));
	t.resize(400, 200);
	EXPECT_EQ(child->getRelativePosition(), R(0, 0, 1, 1)); // every edge at 0, then the minimum size
}

TEST(GUIElement, SizeLimitsAndRepair)
{
	Tree t;
	IGUIElement* child = element(t.Parent, R(5, 5, 5, 5));
	child->updateAbsolutePosition();
	EXPECT_EQ(child->getRelativePosition(), R(5, 5, 6, 6)); // minimum 1 by 1

	child->setRelativePosition(R(0, 0, 500, 400));
	EXPECT_EQ(child->getRelativePosition(), R(0, 0, 500, 400)); // a maximum of 0 is no limit
	child->setMaxSize(core::dimension2d<s32>(50, 0));
	EXPECT_EQ(child->getRelativePosition(), R(0, 0, 50, 400));
	child->setMinSize(core::dimension2d<s32>(-3, 600));
	EXPECT_EQ(child->getMinSize(), core::dimension2d<s32>(1, 600));
	EXPECT_EQ(child->getRelativePosition(), R(0, 0, 50, 600));

	// the limits compare with the requested size before the corners are repaired
	child->setMinSize(core::dimension2d<s32>(1, 1));
	child->setRelativePosition(R(40, 30, 20, 10));
	EXPECT_EQ(child->getRelativePosition(), R(40, 30, 41, 31));
	child->setMaxSize(core::dimension2d<s32>(-5, 0));
	child->setRelativePosition(R(40, 30, 60, 50));
	EXPECT_EQ(child->getRelativePosition(), R(35, 30, 40, 50));
}

TEST(GUIElement, ClippingAgainstParentRootOrNothing)
{
	Tree t;
	IGUIElement* window = element(t.Parent, R(10, 10, 30, 30)); // absolute 20..40
	IGUIElement* outside = element(window, R(50, 50, 60, 60));
	outside->updateAbsolutePosition();
	EXPECT_EQ(outside->getAbsoluteClippingRect(), R(40, 40, 40, 40));
	EXPECT_TRUE(outside->isPointInside(core::position2d<s32>(40, 40)));
	EXPECT_FALSE(outside->isPointInside(core::position2d<s32>(41, 41)));
	EXPECT_FALSE(outside->isPointInside(core::position2d<s32>(65, 65)));

	outside->setIgnoreAllClipping(true);
	outside->updateAbsolutePosition();
	EXPECT_EQ(outside->getAbsoluteClippingRect(), R(70, 70, 80, 80));

	outside->setIgnoreAllClipping(false);
	outside->setNotClipped(true);
	outside->updateAbsolutePosition();
	EXPECT_EQ(outside->getAbsoluteClippingRect(), R(70, 70, 80, 80)); // inside the top-most ancestor (10..110)
	outside->setRelativePosition(R(50, 50, 120, 120));
	EXPECT_EQ(outside->getAbsoluteClippingRect(), R(70, 70, 110, 110));
}

TEST(GUIElement, HitTestFindsTheFrontMostVisibleElement)
{
	Tree t;
	IGUIElement* a = element(t.Parent, R(0, 0, 50, 50));
	IGUIElement* b = element(t.Parent, R(20, 20, 70, 70));
	IGUIElement* inA = element(a, R(20, 20, 40, 40));
	const core::position2d<s32> overlap(35, 35);
	EXPECT_EQ(t.Parent->getElementFromPoint(overlap), b);
	EXPECT_TRUE(t.Parent->bringToFront(a));
	EXPECT_EQ(t.Parent->getElementFromPoint(overlap), inA);
	a->setVisible(false);
	EXPECT_EQ(t.Parent->getElementFromPoint(overlap), b); // a hides inA too
	EXPECT_EQ(t.Parent->getElementFromPoint(core::position2d<s32>(105, 105)), t.Parent);
	EXPECT_EQ(t.Parent->getElementFromPoint(core::position2d<s32>(200, 5)), nullptr);
	EXPECT_FALSE(a->bringToFront(b));
}

TEST(GUIElement, AddChildMovesAnElementBetweenParents)
{
	Tree first, second;
	IGUIElement* child = element(first.Parent, R(0, 0, 10, 10), 7);
	const s32 refs = child->getReferenceCount();
	second.Parent->addChild(child);
	EXPECT_EQ(child->getParent(), second.Parent);
	EXPECT_TRUE(first.Parent->getChildren().empty());
	EXPECT_EQ(second.Parent->getChildren().size(), 1u);
	EXPECT_EQ(child->getReferenceCount(), refs);
	second.Parent->addChild(nullptr);
	EXPECT_EQ(second.Parent->getChildren().size(), 1u);

	child->grab();
	child->remove();
	EXPECT_EQ(child->getParent(), nullptr);
	EXPECT_EQ(child->getReferenceCount(), 1);
	child->drop();
}

TEST(GUIElement, AddChildRefusesTheElementItselfAndItsAncestors)
{
	Tree t;
	IGUIElement* child = element(t.Parent, R(0, 0, 10, 10));
	IGUIElement* grandChild = element(child, R(0, 0, 5, 5));
	for (IGUIElement* refused : {grandChild, child, t.Parent})
	{
		grandChild->addChild(refused);
		EXPECT_TRUE(grandChild->getChildren().empty());
	}
	EXPECT_EQ(t.Parent->getParent(), nullptr);
	EXPECT_EQ(child->getParent(), t.Parent);
	EXPECT_EQ(grandChild->getParent(), child);
	EXPECT_EQ(grandChild->getReferenceCount(), 1);
}

TEST(GUIElement, ElementFromIdSearchesChildrenOnlyWhenAsked)
{
	Tree t;
	t.Parent->setID(5);
	IGUIElement* a = element(t.Parent, R(0, 0, 1, 1), 1);
	IGUIElement* deep = element(a, R(0, 0, 1, 1), 2);
	element(t.Parent, R(0, 0, 1, 1), 2);
	EXPECT_EQ(t.Parent->getElementFromId(1), a);
	EXPECT_NE(t.Parent->getElementFromId(2), deep); // the direct child with id 2
	EXPECT_EQ(t.Parent->getElementFromId(2, true), deep); // depth first finds the deep one first
	EXPECT_EQ(t.Parent->getElementFromId(5, true), nullptr); // never the element itself
}

TEST(GUIElement, DestroyingAnElementReleasesItsChildren)
{
	IGUIElement* parent = element(nullptr, R(0, 0, 10, 10));
	IGUIElement* kept = element(parent, R(0, 0, 1, 1));
	kept->grab();
	element(parent, R(0, 0, 1, 1));
	parent->drop();
	EXPECT_EQ(kept->getParent(), nullptr);
	EXPECT_EQ(kept->getReferenceCount(), 1);
	kept->drop();
}

TEST(GUIElement, AttributesRoundTrip)
{
	Tree t;
	IGUIElement* a = element(t.Parent, R(1, 2, 30, 40), 9);
	a->setName("named");
	a->setText(L"caption");
	a->setMaxSize(core::dimension2d<s32>(300, 200));
	a->setMinSize(core::dimension2d<s32>(3, 4));
	a->setNotClipped(true);
	a->setIgnoreAllClipping(true);
	a->setAlignment(EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_SCALE, EGUIA_UPPERLEFT);
	a->setEnabled(false);
	a->setTabStop(true);
	a->setTabGroup(true);
	a->setTabOrder(12);

	io::CAttributes* set = new (EMH_DEFAULT) io::CAttributes(nullptr);
	a->serializeAttributes(set);
	const char* const names[] = {"Id", "Name", "Caption", "Rect", "MinSize", "MaxSize", "NoClip",
		"IgnoreAllClipping", "LeftAlign", "RightAlign", "TopAlign", "BottomAlign", "Visible", "Enabled", "TabStop",
		"TabGroup", "TabOrder"};
	ASSERT_EQ(set->getAttributeCount(), 17);
	for (s32 i = 0; i < 17; ++i)
		EXPECT_STREQ(set->getAttributeName(i), names[i]);
	EXPECT_STREQ(set->getAttributeAsEnumeration("TopAlign"), "scale");

	IGUIElement* b = element(t.Parent, R(0, 0, 5, 5));
	b->deserializeAttributes(set);
	EXPECT_EQ(b->getID(), 9);
	EXPECT_STREQ(b->getName(), "named");
	EXPECT_STREQ(b->getText(), L"caption");
	EXPECT_EQ(b->getRequestedRect(), R(1, 2, 30, 40));
	EXPECT_EQ(b->getMaxSize(), core::dimension2d<s32>(300, 200));
	EXPECT_EQ(b->getMinSize(), core::dimension2d<s32>(3, 4));
	EXPECT_TRUE(b->isNotClipped());
	EXPECT_TRUE(b->isIgnoringAllClipping());
	EXPECT_EQ(b->getLeftAlign(), EGUIA_LOWERRIGHT);
	EXPECT_EQ(b->getRightAlign(), EGUIA_CENTER);
	EXPECT_EQ(b->getTopAlign(), EGUIA_SCALE);
	EXPECT_FLOAT_EQ(b->getScaleRect().topLeft.Y, 0.02f); // stored from the loaded rectangle
	EXPECT_TRUE(b->isVisible());
	EXPECT_FALSE(b->isEnabled());
	EXPECT_TRUE(b->isTabStop());
	EXPECT_TRUE(b->isTabGroup());
	EXPECT_EQ(b->getTabOrder(), 12);
	set->drop();
}

TEST(GUIElement, LoadingMissingOrUnknownAttributes)
{
	Tree t;
	IGUIElement* a = element(t.Parent, R(0, 0, 5, 5));
	a->setAlignment(EGUIA_CENTER, EGUIA_LOWERRIGHT, EGUIA_CENTER, EGUIA_LOWERRIGHT);
	io::CAttributes* set = new (EMH_DEFAULT) io::CAttributes(nullptr);
	set->addString("LeftAlign", "sideways");
	set->addEnum("RightAlign", "upperLeft", GUIAlignmentNames);
	a->deserializeAttributes(set);
	EXPECT_FALSE(a->isVisible()); // a missing bool reads false
	EXPECT_EQ(a->getMinSize(), core::dimension2d<s32>(1, 1));
	// an unknown or missing name keeps the alignment instead of storing -1
	EXPECT_EQ(a->getLeftAlign(), EGUIA_CENTER);
	EXPECT_EQ(a->getRightAlign(), EGUIA_UPPERLEFT);
	EXPECT_EQ(a->getTopAlign(), EGUIA_CENTER);
	EXPECT_EQ(a->getBottomAlign(), EGUIA_LOWERRIGHT);

	// an alignment outside the table is written as an empty name
	a->setAlignment(static_cast<EGUI_ALIGNMENT>(5), static_cast<EGUI_ALIGNMENT>(7), EGUIA_CENTER, EGUIA_CENTER);
	set->clear();
	a->serializeAttributes(set);
	EXPECT_STREQ(set->getAttributeAsEnumeration("LeftAlign"), "");
	EXPECT_STREQ(set->getAttributeAsEnumeration("RightAlign"), "");
	EXPECT_STREQ(set->getAttributeAsEnumeration("TopAlign"), "center");
	set->drop();
}

TEST(GUIElement, ExtremeRectanglesStayInRange)
{
	Tree t;
	IGUIElement* a = element(t.Parent, R(0, 0, 5, 5));
	a->setAlignment(EGUIA_LOWERRIGHT, EGUIA_SCALE, EGUIA_CENTER, EGUIA_LOWERRIGHT);
	a->setMinSize(core::dimension2d<s32>(INT_MAX, INT_MAX));
	a->setRelativePosition(R(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
	t.resize(INT_MAX / 2, 3);
	const R& abs = a->getAbsolutePosition();
	EXPECT_LE(abs.bottomRight.X, 1 << 29);
	EXPECT_GE(abs.topLeft.X, -(1 << 29));
	EXPECT_TRUE(abs.isValid());
}

} // namespace
