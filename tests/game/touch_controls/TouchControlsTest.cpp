// Control trees read from resources into a real MenuEngine: records, stack and
// requests, fingers through the application's touch screen, sticks and pads,
// interactions, and state machines from data.
#include "game/hud/Hud.h"
#include "game/hud/MenuEngine.h"
#include "game/objects/Gameplay.h"
#include "game/sprites/AnimObject.h"
#include "game/touch_controls/Digits.h"
#include "game/touch_controls/Thumbstick.h"
#include "tests/game/support/TouchContent.h"
#include "tools/writers/ControlTreeWriter.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

using kvtest::ControlRecord;
using kvtest::ControlState;

ControlRecord named(const std::string& name, int x, int y, int w = 40, int h = 40)
{
	ControlRecord c;
	c.name = name;
	c.x = x;
	c.y = y;
	c.width = w;
	c.height = h;
	return c;
}

ControlRecord button(const std::string& name, int x, int y, int w = 40, int h = 40)
{
	ControlRecord c = named(name, x, y, w, h);
	c.acceptsTouch = 1;
	return c;
}

ControlRecord screen() { return named("screen", 0, 0, 480, 320); }

class Controls : public kvtest::TouchContent
{
protected:
	// resources are placed in increasing id order
	void tree(int id, const ControlRecord& root) { place(id, "data/touch/tree" + std::to_string(id) + ".bin", kvtest::controlTree(root)); }
	void states(int id, const std::vector<ControlState>& s)
	{
		place(id, "data/touch/states" + std::to_string(id) + ".bin", kvtest::controlStates(s));
	}
	void go()
	{
		ASSERT_TRUE(start(false));
		Engine.reset(new MenuEngine());
	}
	MenuControl* find(const char* name) { return Engine->FindControlByName(name); }
	void frame(int dt = 33) { Engine->Update(dt); }
	void TearDown() override
	{
		Engine.reset();
		TouchContent::TearDown();
	}

	std::unique_ptr<MenuEngine> Engine;
};

TEST_F(Controls, ReadsTreesInPreOrderWithTheirRecords)
{
	ControlRecord root = screen();
	ControlRecord first = named("first", 10, 5);
	first.child(named("grandchild", 1, 1));
	ControlRecord dead = named("move_dead_zone", 100, 200);
	dead.alpha = 300;
	dead.startsActive = 1;
	dead.canActivate = 0;
	dead.startsVisible = 1;
	dead.canShow = 0;
	ControlRecord faint = ControlRecord::ofType(2);
	faint.name = "faint";
	faint.alpha = -5;
	faint.rows = {{0, "", "first", 5, 0, 0}};
	faint.scripts = {{0, 4}, {2, 9}};
	ControlRecord sticky = ControlRecord::stickBase("tip", 50, -1);
	sticky.name = "base";
	sticky.extInts[2] = 150;
	ControlRecord far = button("far", 2147483647, -2147483647);
	far.width = 2147483647;
	root.child(first).child(dead).child(faint).child(sticky).child(far);
	root.x = 100;
	root.y = 50;
	tree(10, root);
	go();

	Engine->Push(10, 7);
	ASSERT_EQ(Engine->Size(), 1);
	MenuControl* r = Engine->GetRoot();
	EXPECT_EQ(r->GetChildCount(), 5);
	EXPECT_STREQ(r->GetChild(0)->GetChild(0)->GetName(), "grandchild");
	EXPECT_EQ(r->GetChild(0)->GetChild(0)->userValue, 7);
	EXPECT_EQ(Engine->GetRootResId(), 10);
	MenuControl* f = find("first");
	EXPECT_EQ(f->GetAnchorAbsolutePosition(), ruv::core::vector2d<float>(110, 55));
	f->SetAbsolutePosition(0, 0);
	EXPECT_EQ(f->GetRelativePosition(), ruv::core::vector2d<float>(-100, -50));

	MenuControl* d = find("move_dead_zone");
	EXPECT_EQ(d->GetRelativePosition(), ruv::core::vector2d<float>(115, 185));
	EXPECT_EQ(d->initialPosition, ruv::core::vector2d<float>(115, 185));
	EXPECT_EQ(d->width, 60);
	EXPECT_EQ(d->GetAlpha(), 255);
	EXPECT_FALSE(d->IsActive()) << "active needs canActivate";
	EXPECT_FALSE(d->IsVisible()) << "visible needs canShow";
	d->SetVisible(true);
	EXPECT_FALSE(d->IsVisible());

	MenuControl* fa = find("faint");
	EXPECT_EQ(fa->GetType(), 2);
	EXPECT_EQ(fa->GetAlpha(), 0);
	EXPECT_EQ(fa->interactionCount, 0) << "an empty first name keeps no rows";
	EXPECT_EQ(fa->scriptCount, 2);
	EXPECT_EQ(fa->automat, nullptr);
	ThumbstickBase* b = static_cast<ThumbstickBase*>(find("base"));
	EXPECT_FLOAT_EQ(b->currentSensitivityX, 1.5f);
	EXPECT_EQ(b->deadZone, 0) << "-1 becomes 0 at Init";
	EXPECT_EQ(Engine->FindControlByType(6), b);
	EXPECT_EQ(Engine->FindControlByName(nullptr), nullptr);
	// coordinates from data are bounded, so sums and truncations stay in an int
	MenuControl* fa2 = find("far");
	EXPECT_EQ(fa2->GetRelativePosition(), ruv::core::vector2d<float>(MenuControl::MaxCoordinate, -MenuControl::MaxCoordinate));
	EXPECT_EQ(Engine->CollideCursor(-30000, 30000, false), nullptr);
	Engine->Render(0, false);
}

TEST_F(Controls, RefusesTreesThatCannotBeRead)
{
	ControlRecord ok = screen();
	ok.child(button("b", 10, 10));
	const std::string good = kvtest::controlTree(ok);
	ControlRecord deep = named("deep", 0, 0);
	for (int i = 0; i < 33; ++i)
	{
		ControlRecord up = named("d" + std::to_string(i), 0, 0);
		up.child(deep);
		deep = up;
	}
	ControlRecord wide = screen();
	for (int i = 0; i < 65; ++i)
		wide.child(named("w", 0, 0));
	std::string lyingList = good;
	lyingList[7] = 0x7F; // the first list's count
	std::string lyingChildren = kvtest::controlRecordBytes(ok);
	kvtest::putBE32(lyingChildren, 0x40000000);

	struct Case
	{
		const char* what;
		std::string bytes;
	};
	const Case cases[] = {{"type 9", kvtest::controlTree(ControlRecord::ofType(9))},
		{"33 levels", kvtest::controlTree(deep)}, {"65 children", kvtest::controlTree(wide)},
		{"cut in a record", good.substr(0, 100)}, {"cut before the child count", kvtest::controlRecordBytes(ok)},
		{"cut in a child", good.substr(0, good.size() - 9)}, {"list past the data", lyingList},
		{"children past the data", lyingChildren}, {"empty", std::string()}};
	for (int id = 20; id < 20 + (int)(sizeof(cases) / sizeof(cases[0])); ++id)
		tree(id, ControlRecord());
	go();
	int id = 20;
	for (const Case& c : cases)
	{
		kvtest::writeFileBytes("data/touch/tree" + std::to_string(id) + ".bin", c.bytes);
		Logged().clear();
		Engine->Push(id++, 0);
		EXPECT_EQ(Engine->Size(), 0) << c.what;
		EXPECT_TRUE(logged("MenuEngine")) << c.what;
	}
	kvtest::writeFileBytes("data/touch/tree20.bin", good + std::string(16, '\xFF'));
	Engine->Push(20, 0);
	EXPECT_EQ(Engine->Size(), 1) << "bytes after the tree are not read";
}

TEST_F(Controls, StackCarriesOutRequestsAndKeepsItsCaps)
{
	for (int id : {5, 7, 8})
	{
		ControlRecord r = screen();
		r.name = "tree" + std::to_string(id);
		tree(id, r);
	}
	go();
	Engine->Switch(5, 0);
	EXPECT_EQ(Engine->Size(), 1) << "a switch on an empty stack leaves the new tree";
	Engine->Push(8, 0);
	Engine->RequestPop(7);
	frame();
	EXPECT_EQ(Engine->GetRootResId(), 8) << "the top came from 8";
	Engine->RequestPop();
	frame();
	EXPECT_EQ(Engine->GetRootResId(), 5);
	Engine->Push(7, 0);
	Engine->Push(8, 0);
	frame();
	EXPECT_EQ(Engine->GetNumFrames(), 3);
	Engine->RequestPopAllPush(5, 0);
	frame();
	EXPECT_EQ(Engine->Size(), 1);
	EXPECT_EQ(Engine->GetRootResId(), 5);
	EXPECT_EQ(Engine->GetNumFrames(), 1) << "counted again from the emptied stack";

	for (int i = 0; i < 20; ++i)
		Engine->Push(7, 0);
	EXPECT_EQ(Engine->Size(), MenuEngine::MaxRoots);
	EXPECT_TRUE(logged("no room"));
	for (int i = 0; i < 6; ++i)
		Engine->RequestPop();
	EXPECT_EQ(Engine->GetRequestCount(), MenuEngine::MaxRequests);
	frame();
	EXPECT_EQ(Engine->Size(), MenuEngine::MaxRoots - 4);
	Engine->PopAll();
	Engine->PopAllUnderRoot();
	Engine->Pop();
	EXPECT_TRUE(Engine->IsEmpty());
	Engine->Push(99, 0);
	EXPECT_TRUE(Engine->IsEmpty()) << "a missing tree pushes nothing";
}

TEST(MenuEngineText, ResolvesSpecialCodes)
{
	struct Case
	{
		const char* in;
		std::string out;
	};
	const Case cases[] = {{"press (A) now", "press \x0E now"}, {"go(LN)!", "go!"}, {"(ABCDEF) x", "(ABCDEF) x"},
		{"(Q)", "(Q)"}, {"(\x02" "A)", "\x0E"}, {"()", "()"}, {"(V)", "VERSION"}, {"(RT(LT)", "(RT\x17"},
		{"", ""}};
	for (const Case& c : cases)
	{
		char* r = MenuEngine::ResolveText(c.in);
		ASSERT_NE(r, nullptr);
		EXPECT_EQ(std::string(r), c.out) << c.in;
		EXPECT_EQ(r[std::strlen(r) + 1], 0) << "two zero bytes end it";
		CustomFree(r);
	}
}

TEST_F(Controls, FingersBindReleaseFilterAndSteal)
{
	ControlRecord root = screen();
	ControlRecord a = button("a", 100, 100);
	ControlRecord b = button("b", 200, 100);
	b.touchStealOn = 1;
	ControlRecord c = button("c", 300, 100);
	root.child(a).child(b).child(c);
	tree(10, root);
	go();
	Engine->Push(10, 0);
	MenuControl* A = find("a");
	MenuControl* B = find("b");

	touch(0, 100, 100, 1);
	frame();
	EXPECT_EQ(Engine->GetMappedControl(1), A);
	EXPECT_TRUE(A->touched);
	EXPECT_EQ(A->touchStartX, 100);
	touch(0, 110, 105, 2);
	frame();
	EXPECT_EQ(Engine->GetMappedControl(2), A) << "a second finger on the same control";
	touch(1, 200, 100, 1);
	frame();
	EXPECT_EQ(Engine->GetMappedControl(1), B) << "a stealing control takes a held finger";
	touch(1, 300, 100, 1);
	frame();
	EXPECT_EQ(Engine->GetMappedControl(1), B) << "one that does not steal leaves it";
	touch(2, 300, 100, 1);
	frame();
	EXPECT_FALSE(Engine->IsTouchMapped(1)) << "lifting frees the slot";
	EXPECT_FALSE(B->touched);

	Engine->AddInTouchFilter(B);
	touch(0, 300, 100, 3);
	frame();
	EXPECT_FALSE(Engine->IsTouchMapped(3)) << "the filter holds only b";
	Engine->ClearTouchFilter();
	for (int i = 0; i < 20; ++i)
		Engine->AddInTouchFilter(B);
	EXPECT_TRUE(logged("touch filter"));
	Engine->ClearTouchFilter();
	touch(0, 105, 95, 4);
	touch(0, 95, 95, 5);
	touch(0, 96, 96, 6);
	frame();
	EXPECT_EQ(Engine->GetMappedControl(6), nullptr) << "four slots at most";
	EXPECT_FALSE(Engine->IsTouchMapped(6));
	Engine->Pop();
	EXPECT_FALSE(Engine->IsTouchMapped(2)) << "popping frees every slot";
}

TEST_F(Controls, FollowingTipSnapsBackAndStickAxesFollowIt)
{
	ControlRecord root = screen();
	ControlRecord stick = ControlRecord::ofType(4);
	stick.name = "stick";
	stick.x = 100;
	stick.y = 200;
	stick.width = stick.height = 100;
	ControlRecord base = ControlRecord::stickBase("tip", 50, 10);
	base.name = "base";
	base.width = base.height = 100;
	base.acceptsTouch = 1;
	base.zoneShape = 1;
	base.scripts = {{3, 0}};
	ControlRecord tip = ControlRecord::stickTip("base");
	tip.name = "tip";
	tip.width = tip.height = 20;
	tip.followTouch = 1;
	tip.snapBack = 1;
	tip.touchSourceName = "base";
	stick.rows = {{0, "base", "tip", 50, 0, 0}};
	stick.child(base.child(tip));
	root.child(stick);
	tree(10, root);
	go();
	Engine->Push(10, 0);
	Thumbstick* s = static_cast<Thumbstick*>(find("stick"));
	MenuControl* t = find("tip");

	struct Case
	{
		int dx;
		float axis;
	};
	touch(0, 100, 200, 1);
	frame();
	// past 50 the row holds the tip at 50: 40 / 40
	for (const Case c : {Case{10, 0}, Case{35, 0.625f}, Case{70, 1.0f}})
	{
		touch(1, 100 + c.dx, 200, 1);
		frame();
		EXPECT_NEAR(s->Get_Thumbstick_AxisValues().X, c.axis, 1e-5) << c.dx;
	}
	EXPECT_EQ(t->GetAnchorAbsolutePosition().X, 150) << "the row holds the tip within 50 of the base";
	touch(2, 170, 200, 1);
	frame();
	EXPECT_EQ(t->GetAnchorAbsolutePosition(), ruv::core::vector2d<float>(100, 200)) << "snapped back";
	EXPECT_EQ(s->Get_Thumbstick_AxisValues().X, 0) << "an untouched following tip adds nothing";

	ThumbstickBase* b = static_cast<ThumbstickBase*>(find("base"));
	b->radius = 10; // not above the dead zone: no range to scale over
	t->SetAbsolutePosition(130, 200);
	t->followTouch = false;
	EXPECT_EQ(s->Get_Thumbstick_AxisValues().X, 0);
	b->radius = 50;
	b->deadZone = 0;
	b->responseX = 65;
	b->frameFactor = 1;
	t->SetAbsolutePosition(75, 200);
	EXPECT_NEAR(s->Get_Thumbstick_AxisValues().X, -0.25f, 1e-5);
	s->ScaleCurrentSensitivity(0.5f, 0.5f);
	EXPECT_FLOAT_EQ(b->currentSensitivityX, 0.5f + 0.5f * 1.5f);
	EXPECT_FLOAT_EQ(b->GetCurrentSensitivityScaleY(), 0.5f);
	b->minSensitivityY = b->maxSensitivityY = 1;
	EXPECT_EQ(b->GetCurrentSensitivityScaleY(), 0) << "equal bounds answer 0";
}

TEST_F(Controls, PadSumsItsHistory)
{
	ControlRecord root = screen();
	ControlRecord stick = ControlRecord::ofType(4);
	stick.name = "stick";
	ControlRecord pad = ControlRecord::pad("", 3);
	pad.name = "pad";
	pad.x = 240;
	pad.y = 160;
	pad.width = 480;
	pad.height = 320;
	pad.acceptsTouch = 1;
	ControlRecord deaf = ControlRecord::pad("", -4);
	deaf.name = "deaf";
	ControlRecord greedy = ControlRecord::pad("", 5000);
	greedy.name = "greedy";
	root.child(stick.child(pad).child(deaf).child(greedy));
	tree(10, root);
	go();
	Engine->Push(10, 0);
	TouchPad* p = static_cast<TouchPad*>(find("pad"));
	touch(0, 100, 100, 1);
	frame();
	for (int i = 1; i <= 4; ++i)
	{
		touch(1, 100 + 10 * i, 100 + 10 * i, 1);
		frame(33);
	}
	const ruv::core::vector2d<float> v = p->Get_Thumbstick_AxisValues();
	EXPECT_NEAR(v.X, 0.4f, 0.02f);
	EXPECT_NEAR(v.Y, 0.4f, 0.02f);
	EXPECT_EQ(static_cast<TouchPad*>(find("deaf"))->Get_Thumbstick_AxisValues(), ruv::core::vector2d<float>(0, 0));
	EXPECT_EQ(static_cast<TouchPad*>(find("greedy"))->historyLength, TouchPad::MaxHistory - 1);
	frame(0);
	EXPECT_TRUE(std::isfinite(p->Get_Thumbstick_AxisValues().X)) << "a frame of no time";
}

TEST_F(Controls, ZonesAndBoxKeeping)
{
	go();
	MenuControl z(0, *Engine, nullptr);
	z.zoneWidth = 40;
	z.zoneHeight = 20;
	struct Case
	{
		int shape, w, dx, dy;
		bool in;
	};
	for (const Case c : {Case{0, 40, 20, 10, true}, Case{0, 40, 21, 0, false}, Case{1, 50, 15, 20, true},
			 Case{1, 50, 18, 18, true}, Case{1, 50, 18, 19, false}, Case{3, 50, -10, -10, true},
			 Case{3, 50, 0, -10, true}, Case{3, 50, -10, 0, true}, Case{3, 50, 10, -10, false},
			 Case{1, 50, 2000000000, 2000000000, false}, Case{7, 50, 0, 0, false}})
	{
		z.zoneShape = c.shape;
		z.zoneWidth = c.w;
		EXPECT_EQ(z.IsRelativePointInZone(c.dx, c.dy), c.in) << c.shape << " " << c.dx << "," << c.dy;
	}
	z.position = ruv::core::vector2d<float>(0, 0);
	z.zoneShape = 0;
	z.width = 100;
	z.height = 60;
	MenuControl b(0, *Engine, nullptr);
	struct Keep
	{
		bool in;
		float x, y, ex, ey;
	};
	for (const Keep k : {Keep{true, 80, 0, 50, 0}, Keep{true, 10, 10, 10, 10}, Keep{false, 20, 10, 50, 30}})
	{
		b.position = ruv::core::vector2d<float>(k.x, k.y);
		z.DisplaceRelativeToZone(&b, -1, k.in);
		EXPECT_EQ(b.position, ruv::core::vector2d<float>(k.ex, k.ey)) << k.x << "," << k.y;
	}
	b.position = ruv::core::vector2d<float>(50, 0);
	z.DisplaceRelativeToAnchor(&b, 30, 0, true);
	EXPECT_EQ(b.position, ruv::core::vector2d<float>(30, 0));
	z.DisplaceRelativeToAnchor(&b, 10, 100, true);
	EXPECT_EQ(b.position, ruv::core::vector2d<float>(29, 0));
}

// A button: idle (animation 0); held (animation 1) while touched; on release
// it raises HUD event 5 and returns to idle. States 3 and 4 are for scripts.
std::vector<ControlState> buttonStates()
{
	ControlState idle, held, released;
	idle.animation = 0;
	idle.transitions = {{230, 1}};
	held.animation = 1;
	held.transitions = {{0, 230, 2}};
	released.enterOp = 1;
	released.enterArg = 5;
	released.transitions = {{250, 0}};
	return {idle, held, released};
}

TEST_F(Controls, ButtonStatesPlayWhileHeldAndRaiseTheHudEventOnRelease)
{
	place(1, "data/hud/btn.sprite", kvtest::SpriteWriter::cells(2, 8).build(true));
	ControlRecord root = screen();
	ControlRecord btn = button("btn", 100, 100);
	btn.spriteId = 1;
	btn.automatonId = 40;
	ControlRecord once = button("once", 300, 100);
	once.automatonId = 41;
	root.child(btn).child(once);
	tree(10, root);
	states(40, buttonStates());
	ControlState leave;
	leave.transitions = {{230, -1}};
	states(41, {leave});
	go();
	Structs::GameState record{};
	record.type = 3;
	record.subAutomat = -1;
	StateAutomat::Interface owner;
	StateAutomat flow(owner, nullptr);
	Gameplay level(flow, record);
	level.m_hud = new Hud();
	Engine->Push(10, 0);
	MenuControl* b = find("btn");
	ASSERT_NE(b->GetAnimObject(), nullptr);
	EXPECT_EQ(b->GetAnimObject()->GetAnim(), 0);

	// a transition found in one frame is taken in the next
	touch(0, 100, 100, 1);
	frame();
	frame();
	EXPECT_EQ(b->GetAnimObject()->GetAnim(), 1) << "pressed while held";
	frame();
	EXPECT_EQ(b->GetAnimObject()->GetAnim(), 1);
	EXPECT_FALSE(level.m_hud->DetectEvent(5, false));
	touch(2, 100, 100, 1);
	frame();
	frame();
	EXPECT_TRUE(level.m_hud->DetectEvent(5, true)) << "raised on release";
	EXPECT_EQ(b->GetAnimObject()->GetAnim(), 0);

	MenuControl* o = find("once");
	touch(0, 300, 100, 2);
	frame();
	frame();
	EXPECT_FALSE(o->IsActive()) << "a transition to -1 switches the control off";
	EXPECT_EQ(Engine->CollideCursor(300, 100, false), nullptr) << "and it is no longer hit";
	o->Activate();
	EXPECT_TRUE(o->IsActive());
	Engine->Pop();
}

TEST_F(Controls, ScriptsRequestDeferAndStopTheirRecursion)
{
	ControlState start, self;
	start.enterOp = 53; // switches its own control off while being entered
	start.transitions = {{250, 1}};
	self.enterOp = 33; // a push request, carried out by the next frame
	self.enterArg = 11;
	ControlRecord root = screen();
	ControlRecord loop = button("loop", 10, 10);
	loop.scripts = {{24, 0}, {25, 0}, {25, 9}, {0, 7}};
	ControlRecord reentrant = button("reentrant", 50, 10);
	reentrant.automatonId = 40;
	root.child(loop).child(reentrant);
	tree(10, root);
	ControlRecord other = screen();
	other.name = "other";
	tree(11, other);
	states(40, {start, self});
	go();
	Engine->Push(10, 0);
	MenuControl* l = find("loop");
	l->PerformScripts();
	EXPECT_EQ(l->buttonEvent, 7) << "scripts that run themselves stop, the rest runs";
	MenuControl* r = find("reentrant");
	EXPECT_FALSE(r->IsActive());
	EXPECT_FALSE(r->automat->IsEntered()) << "its own exit waited for the machine and then ran";
	EXPECT_EQ(Engine->Size(), 1);
	frame();
	EXPECT_EQ(Engine->GetRootResId(), 11) << "the request was carried out by the frame";
	l->ProcessScriptInstruction(1, 30, nullptr);
	l->ProcessScriptInstruction(47, 0, nullptr);
	EXPECT_EQ(Engine->GetRequestCount(), 0) << "without a running level nothing happens";

	// a full list of scripts that each run the whole list: the work of one run is bounded
	// by the list's length at every depth, not its length to the power of the depth
	for (int i = 0; i < MenuControl::MaxScripts; ++i)
	{
		l->scriptOps[i] = 24;
		l->scriptArgs[i] = 0;
	}
	l->scriptCount = MenuControl::MaxScripts;
	l->ProcessScriptInstruction(24, 0, nullptr);
	EXPECT_EQ(l->ScriptSteps, MenuControl::MaxScriptDepth * MenuControl::MaxScripts);
	l->scriptOps[0] = 0;
	l->scriptArgs[0] = 9;
	l->scriptCount = 1;
	l->ProcessScriptInstruction(25, 0, nullptr);
	EXPECT_EQ(l->buttonEvent, 9) << "the next run starts afresh";
}

TEST_F(Controls, InstructionSixHandsTheFingerToTheStickUnderAButton)
{
	ControlRecord root = screen();
	ControlRecord stick = button("stickbase", 100, 100, 100, 100);
	ControlRecord over = button("over", 100, 100, 20, 20);
	over.scripts = {{6, 0}};
	root.child(stick).child(over);
	tree(10, root);
	go();
	Engine->Push(10, 0);
	touch(0, 100, 100, 1);
	frame();
	MenuControl* o = find("over");
	ASSERT_EQ(Engine->GetMappedControl(1), o);
	touch(1, 104, 103, 1);
	frame();
	o->PerformScript(0);
	MenuControl* s = find("stickbase");
	EXPECT_EQ(Engine->GetMappedControl(1), s);
	EXPECT_EQ(s->touchStartX, 104);
	EXPECT_EQ(s->touchStartY, 103);
	EXPECT_FALSE(o->touched);
}

TEST(HudEvents, RaisedTestedAndConsumed)
{
	Hud hud;
	for (int id : {-1, 27, 1000})
	{
		hud.SetEvent(id);
		EXPECT_FALSE(hud.DetectEvent(id, true)) << id;
	}
	hud.SetEvent(26);
	EXPECT_TRUE(hud.DetectEvent(26, false));
	EXPECT_TRUE(hud.DetectEvent(26, true));
	EXPECT_FALSE(hud.DetectEvent(26, false));
}

} // namespace
