// Bodies in THE DEPOT, the campaign's first level, played in-process on the pack: once the door
// zone has lifted the gate, the player walks with the move stick into the patrol, who stands to
// fight him, and on into him; and he stands on the patrol's route in its room while it walks toward
// him. In every frame his eye (the camera the view is drawn through) stands outside every living
// body, and the drawn view is never mostly a body's colour, as it was while the near clip plane
// cut into one. The soldiers fight as ever, the player kept alive. The closest view of each is
// left as a PNG picture.

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/SViewFrustum.h"
#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/settings/GameSettings.h"
#include "game/state/StateAutomat.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/World.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tests/e2e/ScriptSteps.h"
#include "tools/content/CampaignContent.h"
#include "tools/writers/LevelFixtures.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

using namespace kve2e;
using ruv::core::vector3df;
namespace camp = kvcontent::campaign;
namespace lf = kvtest::levelfiles;

// how far a finger pushes the move stick, and how fast it slides (pixels a second); where the look
// pad is touched
const int ContactStickReach = 30, ContactFingerSpeed = 240;
const int ContactPadX = 250, ContactPadY = 90;

class BodyContactE2E : public GameE2EFixture
{
protected:
	static float flat(const vector3df& a, const vector3df& b) { return std::hypot(a.X - b.X, a.Z - b.Z); }
	//! The frames of ms on the clock, at least one.
	int frames(int ms) const { return std::max(1, (ms + (int)StepMs / 2) / (int)StepMs); }

	//! The signed angle from the player's heading to the point on the ground, positive toward his
	//! +x, which the view shows on its left.
	static float angleTo(const vector3df& to)
	{
		const Character* player = Gameplay::GetPlayer();
		const vector3df p = player->GetPosition();
		const float h = player->GetRotation().Y, fx = -std::sin(h), fz = std::cos(h);
		const float dx = to.X - p.X, dz = to.Z - p.Z;
		return std::atan2(dx * fz - dz * fx, dx * fx + dz * fz);
	}

	//! The start menu, the campaign's first level, the soldiers unable to kill the player, frames
	//! of a 30th of a second as on the phone.
	void enterTheDepot()
	{
		ASSERT_NE(enterCampaignLevel(0), nullptr);
		StepMs = 33;
		GameSettings::GetInstance()->GodMode = true;
		Player = Gameplay::GetPlayer();
		Patrol = character(camp::PatrolName);
		ASSERT_TRUE(Player && Patrol);
	}

	//! One frame, then what it showed: the eye and the way from it to the near clip plane against
	//! each living body's box, and how much of the frame is the soldiers' colour. The frame the soldiers' colour fills
	//! most, the closest view of a body, is left as name.
	void step(const char* name)
	{
		frame();
		const ruv::scene::ICameraSceneNode* camera = world().GetSceneManager()->getActiveCamera();
		const vector3df eye = camera->getAbsolutePosition();
		// the near clip plane's middle as this frame was drawn, from its corners
		namespace sc = ruv::scene;
		const sc::SViewFrustum& f = *camera->getViewFrustum();
		const ruv::core::plane3df* p = f.planes;
		const ruv::core::plane3df& nearPlane = p[sc::SViewFrustum::VF_NEAR_PLANE];
		vector3df ahead(0, 0, 0);
		for (const int side : {sc::SViewFrustum::VF_LEFT_PLANE, sc::SViewFrustum::VF_RIGHT_PLANE})
			for (const int edge : {sc::SViewFrustum::VF_TOP_PLANE, sc::SViewFrustum::VF_BOTTOM_PLANE})
				ahead += sc::SViewFrustum::getCorner(nearPlane, p[edge], p[side]) * 0.25f;
		int n = 0;
		GameObject** all = world().GetAllCharacters(n);
		float nearest = 1e9f;
		for (int i = 0; i < n; ++i)
		{
			Character* c = static_cast<Character*>(all[i]);
			if (!c || c == Player || !c->IsSolidBody())
				continue;
			// the body as it is drawn: its model's box, turned with it
			const ruv::core::aabbox3df& box = c->LocalBox;
			const vector3df at = c->GetLocalPosition(eye);
			if (box.isPointInside(at) && EyeInside++ == 0)
				ADD_FAILURE() << "the eye at " << eye.X << ", " << eye.Y << ", " << eye.Z << " inside " << c->GetName()
							  << " at frame " << Frames;
			// the way from the eye to the near plane's middle, 7 ahead of it
			bool cut = false;
			for (int k = 0; k <= 10 && !cut; ++k)
				cut = box.isPointInside(c->GetLocalPosition(eye + (ahead - eye) * (k / 10.0f)));
			if (cut && Cut++ == 0)
				ADD_FAILURE() << "the near clip plane in " << c->GetName() << " at frame " << Frames;
			// how far the eye is from the box
			const float dx = std::fmax(0.0f, std::fmax(box.minCorner.X - at.X, at.X - box.maxCorner.X));
			const float dy = std::fmax(0.0f, std::fmax(box.minCorner.Y - at.Y, at.Y - box.maxCorner.Y));
			const float dz = std::fmax(0.0f, std::fmax(box.minCorner.Z - at.Z, at.Z - box.maxCorner.Z));
			nearest = std::fmin(nearest, std::sqrt(dx * dx + dy * dy + dz * dz));
		}
		const std::vector<kvtest::RGBA> view = surface();
		const Rgb soldier{(uint8_t)(lf::SoldierColor & 0xFF), (uint8_t)((lf::SoldierColor >> 8) & 0xFF),
			(uint8_t)((lf::SoldierColor >> 16) & 0xFF)};
		int body = 0;
		for (int y = 0; y < WindowWidth; ++y)
			for (int x = 0; x < WindowHeight; ++x)
				// the frame's 16 bits round the colour a little
				body += near(screenPixel(view, x, y), soldier, 10);
		const float share = (float)body / (float)(WindowWidth * WindowHeight);
		if (share > 0.5f && Mostly++ == 0)
			ADD_FAILURE() << "the view " << (int)(share * 100) << "% the soldiers' colour at frame " << Frames;
		Nearest = std::min(Nearest, nearest);
		// the closest view: where a body fills most of it
		if (share > MostBody)
		{
			MostBody = share;
			MostBodyEye = nearest;
			screenshot(name);
		}
	}

	//! The move stick held toward where `toward` says, the finger sliding there at a finger's pace
	//! each frame, while going holds (asked before each frame); then back to the middle and up.
	void holdStick(const std::function<vector3df()>& toward, const std::function<bool()>& going, const char* name)
	{
		int fx = kvtest::script::MoveStickX, fy = kvtest::script::MoveStickY;
		mouse(SDL_MOUSEBUTTONDOWN, fx, fy);
		step(name);
		const auto slide = [&](int tx, int ty) {
			const float dx = (float)(tx - fx), dy = (float)(ty - fy), d = std::sqrt(dx * dx + dy * dy);
			const float reach = std::max(1.0f, (float)(ContactFingerSpeed * (int)StepMs) / 1000);
			fx = d > reach ? fx + (int)std::lround(dx * reach / d) : tx;
			fy = d > reach ? fy + (int)std::lround(dy * reach / d) : ty;
			motion(fx, fy);
			step(name);
		};
		while (going())
		{
			const float a = angleTo(toward());
			slide(kvtest::script::MoveStickX - (int)std::lround(ContactStickReach * std::sin(a)),
				kvtest::script::MoveStickY - (int)std::lround(ContactStickReach * std::cos(a)));
		}
		while (fx != kvtest::script::MoveStickX || fy != kvtest::script::MoveStickY)
			slide(kvtest::script::MoveStickX, kvtest::script::MoveStickY);
		mouse(SDL_MOUSEBUTTONUP, fx, fy);
		step(name);
	}

	//! Into the door zone, walked as a person does, until the gate lifts.
	void walkUntilTheGateLifts(const char* name)
	{
		const camp::Layout& at = camp::layout(0);
		GameObject* gate = object("gate");
		ASSERT_NE(gate, nullptr);
		int held = 0;
		holdStick([&] { return vector3df((float)at.doorZoneX, 0, (float)at.gateZ - 10); },
			[&] { return held++ < frames(10000) && inState(gate, lf::GateShut); }, name);
		ASSERT_FALSE(inState(gate, lf::GateShut)) << "at " << Player->GetPosition().X << ", " << Player->GetPosition().Z;
	}

	void report(const char* what)
	{
		std::printf("%s: the eye %.1f from the nearest body at closest; the view %.0f%% the soldiers' colour at most, "
					"the eye %.1f from a body there\n",
			what, Nearest, MostBody * 100, MostBodyEye);
		EXPECT_EQ(EyeInside, 0) << "frames with the eye inside a body";
		EXPECT_EQ(Cut, 0) << "frames with the near clip plane in a body";
		EXPECT_EQ(Mostly, 0) << "frames mostly the soldiers' colour";
	}

	Character* Player = nullptr;
	Character* Patrol = nullptr;
	int EyeInside = 0, Cut = 0, Mostly = 0;
	float Nearest = 1e9f, MostBody = 0, MostBodyEye = 0;
};

// The patrol sees him come through the doorway and stands to fight; the move stick walks him at
// it and on for five seconds more: he meets its body and goes no further. There he looks round,
// one way and the other.
TEST_F(BodyContactE2E, ThePlayerWalkingIntoASoldierStopsAtHisBody)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(enterTheDepot());
	const char* picture = "body_walked_into.png";
	ASSERT_NO_FATAL_FAILURE(walkUntilTheGateLifts(picture));
	float closest = 1e9f;
	int held = 0, after = 0;
	const float contact = Player->GetContactRadius() + Patrol->GetContactRadius();
	holdStick([&] { return Patrol->GetPosition(); },
		[&] {
			const float d = flat(Player->GetContactCentre(), Patrol->GetPosition());
			closest = std::min(closest, d);
			after += d < contact + 2;
			return held++ < frames(20000) && after < frames(5000);
		},
		picture);
	std::printf("the eye %.1f from the patrol at closest (kept %.1f off), %d frames against it\n", closest,
		contact, after);
	// against it he looks round, a drag of the look pad at a time, to one side and back past it to
	// the other: its body passes across the view, and beside it
	const auto drag = [&](int dx) {
		int x = ContactPadX;
		mouse(SDL_MOUSEBUTTONDOWN, x, ContactPadY);
		step(picture);
		while (x != ContactPadX + dx)
		{
			const int reach = std::max(1, ContactFingerSpeed * (int)StepMs / 1000);
			x += std::max(-reach, std::min(reach, ContactPadX + dx - x));
			motion(x, ContactPadY);
			step(picture);
		}
		mouse(SDL_MOUSEBUTTONUP, x, ContactPadY);
		step(picture);
	};
	for (const int dx : {60, 60, 60, -60, -60, -60, -60, -60, -60})
		drag(dx);
	closest = std::min(closest, flat(Player->GetContactCentre(), Patrol->GetPosition()));
	EXPECT_GE(after, frames(5000)) << "he met the patrol and pushed on";
	EXPECT_GE(closest, contact - 0.5f) << "into its body";
	EXPECT_GT(Patrol->GetHealth(), 0);
	report("walked into the patrol");
}

// The patrol walks its route while the gate is shut; as it turns its back on the doorway the
// player walks into the door zone, and once the gate has lifted goes on to the middle of the route,
// as far as the patrol's body lets him, and stands there. The patrol turns at the route's far end
// and walks back toward him until it sees him and stands to fight: it comes no nearer than their
// bodies let it and never passes him.
TEST_F(BodyContactE2E, StandingOnThePatrolsRouteItComesNoFurtherThanHisBody)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_NO_FATAL_FAILURE(enterTheDepot());
	const char* picture = "body_on_the_route.png";
	GameObject* gate = object("gate");
	GameObject* ends[2] = {object("patrol_wp0"), object("patrol_wp1")};
	ASSERT_TRUE(gate && ends[0] && ends[1]);
	const vector3df door = gate->GetPosition();
	const bool firstNearer = flat(ends[0]->GetPosition(), door) < flat(ends[1]->GetPosition(), door);
	GameObject* far = ends[firstNearer ? 1 : 0];
	float last = flat(Patrol->GetPosition(), door);
	int away = 0;
	for (int i = 0; i < frames(20000) && away < 3; ++i)
	{
		step(picture);
		const float d = flat(Patrol->GetPosition(), door);
		away = inState(Patrol, camp::PatrolWalkState) && d > last ? away + 1 : 0;
		last = d;
	}
	ASSERT_EQ(away, 3) << "the patrol walking away from the doorway";
	ASSERT_NO_FATAL_FAILURE(walkUntilTheGateLifts(picture));

	// from here on: how near the patrol comes and whether it walks toward him
	const float contact = Player->GetContactRadius() + Patrol->GetContactRadius();
	float closest = 1e9f;
	int walkingToward = 0;
	vector3df before = Patrol->GetPosition();
	const auto watch = [&] {
		const vector3df p = Patrol->GetPosition();
		const float d = flat(Player->GetContactCentre(), p);
		closest = std::min(closest, d);
		walkingToward += inState(Patrol, camp::PatrolWalkState) && d < flat(Player->GetContactCentre(), before) - 0.1f;
		before = p;
	};
	// he goes halfway along the route
	const vector3df middle = (ends[0]->GetPosition() + ends[1]->GetPosition()) * 0.5f;
	int held = 0, still = 0;
	vector3df was = Player->GetPosition();
	holdStick([&] { return middle; },
		[&] {
			watch();
			still = flat(Player->GetPosition(), was) < 0.1f ? still + 1 : 0;
			was = Player->GetPosition();
			return held++ < frames(10000) && still < 5 && flat(Player->GetPosition(), middle) > 3;
		},
		picture);
	ASSERT_TRUE(flat(Player->GetPosition(), middle) <= 6 || flat(Player->GetContactCentre(), Patrol->GetPosition()) <= contact + 2)
		<< "halfway along the route, or where the patrol's body stopped him";
	// and stands: how far along the way from the route's far end to him the patrol comes
	const vector3df from = far->GetPosition(), stands = Player->GetPosition();
	const float length = flat(from, stands);
	float furthest = -1e9f;
	for (int i = 0; i < frames(8000); ++i)
	{
		step(picture);
		watch();
		const vector3df p = Patrol->GetPosition();
		furthest = std::max(furthest, ((p.X - from.X) * (stands.X - from.X) + (p.Z - from.Z) * (stands.Z - from.Z)) / length);
	}
	std::printf("the patrol %.1f from his eye at closest (kept %.1f off), %d frames walking toward him, "
				"%.1f of the %.1f from the route's far end to him\n",
		closest, contact, walkingToward, furthest, length);
	EXPECT_GT(walkingToward, 0) << "it walked toward him";
	EXPECT_GE(closest, contact - 0.5f) << "into his body";
	EXPECT_LT(furthest, length) << "past him";
	report("on the patrol's route");
}

} // namespace
