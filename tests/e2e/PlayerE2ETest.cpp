// What a new player meets, played in-process on the pack through the HUD's own buttons (the
// fixture of tests/e2e/GameE2EFixture.h).

#include "engine/scene/ICameraSceneNode.h"
#include "game/app/LoadingState.h"
#include "game/hud/FlashMenu.h"
#include "game/hud/Hud.h"
#include "game/objects/Character.h"
#include "game/objects/FPArms.h"
#include "game/objects/GameObjectManager.h"
#include "game/objects/Gameplay.h"
#include "game/objects/Weapon.h"
#include "game/world/CustomSceneManager.h"
#include "game/world/SceneObject.h"
#include "game/world/World.h"
#include "tests/e2e/GameE2EFixture.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/FailPage.h"
#include "tools/content/MenuMovie.h"
#include "tools/content/PauseMenu.h"
#include "tools/content/TouchControls.h"

#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using namespace kve2e;
namespace camp = kvcontent::campaign;

class PlayerE2E : public GameE2EFixture
{
protected:
	//! From the start menu, a button (and, for the campaign, its level), to the level running.
	Gameplay* enter(bool campaign)
	{
		if (campaign)
			return enterCampaignLevel(0);
		if (!reachStartMenu())
			return nullptr;
		tap(kvcontent::menu::Play);
		return startLoadedLevel();
	}

	void playEveryButton(bool campaign);

	//! A tap on a HUD control at the landscape point, then frames for its action.
	void press(int x, int y, int after = 3)
	{
		mouse(SDL_MOUSEBUTTONDOWN, x, y);
		frame();
		mouse(SDL_MOUSEBUTTONUP, x, y);
		for (int i = 0; i < after; ++i)
			frame();
	}

	static int rounds()
	{
		Character* p = Gameplay::GetPlayer();
		return p && p->GetCurrentWeapon() ? p->GetCurrentWeapon()->GetAmmo() : -1;
	}

	//! The numbers the rounds and grenades counters show, read from the frame's pixels.
	static int shownRounds()
	{
		const std::vector<kvtest::RGBA> s = surface();
		return kvtest::script::readCounter([&s](int x, int y) { return screenPixel(s, x, y); },
			kvcontent::touch::RoundsX, kvcontent::touch::RoundsY, kvcontent::touch::RoundsDigits);
	}
	static int shownGrenades()
	{
		const std::vector<kvtest::RGBA> s = surface();
		return kvtest::script::readCounter([&s](int x, int y) { return screenPixel(s, x, y); },
			kvcontent::touch::GrenadesX, kvcontent::touch::GrenadesY, kvcontent::touch::GrenadesDigits);
	}

	//! Pixels of the landscape rectangle that differ between two frames.
	static int changedIn(const std::vector<kvtest::RGBA>& a, const std::vector<kvtest::RGBA>& b, int x0, int y0,
		int x1, int y1)
	{
		int n = 0;
		for (int x = x0; x < x1; ++x)
			for (int y = y0; y < y1; ++y)
			{
				const Rgb p = screenPixel(a, x, y), q = screenPixel(b, x, y);
				n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
			}
		return n;
	}
	static int changed(const std::vector<kvtest::RGBA>& a, const std::vector<kvtest::RGBA>& b)
	{
		return changedIn(a, b, 0, 0, 480, 320);
	}

	//! The eye's height over the floor as the arms hold it, however the view is tilted: the eye
	//! stands ahead of the arms' pivot, so a tilt alone turns it up or down a little.
	//! The view's eye over the player's floor, as the last frame drew it.
	static float eyeY()
	{
		Character* p = Gameplay::GetPlayer();
		FPArms* arms = p ? p->GetFPArms() : nullptr;
		ruv::scene::ICameraSceneNode* eye = arms ? arms->GetCamera() : nullptr;
		return eye ? eye->getAbsolutePosition().Y - p->GetPosition().Y : -1;
	}
};

// A level entered from the start menu (PLAY's training level, or the campaign's first), played
// with each of the HUD's buttons: each does what its name says, shown by the frame (the view
// moves, the crouch button's picture changes) or by the counters, whose digits are read back from
// the frame's pixels. In the campaign the player walks back, away from the patrol's gate.
void PlayerE2E::playEveryButton(bool campaign)
{
	namespace touch = kvcontent::touch;
	Gameplay* level = enter(campaign);
	ASSERT_NE(level, nullptr);
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const ruv::core::vector3df from = player->GetPosition();
	frame();
	EXPECT_EQ(shownRounds(), camp::RifleMagazine);
	EXPECT_EQ(shownGrenades(), camp::PlayerGrenades);
	const std::vector<kvtest::RGBA> before = surface();

	// walked: the move stick held forward; the view moved with him
	mouse(SDL_MOUSEBUTTONDOWN, touch::MoveStickX, touch::MoveStickY);
	frame();
	const int push = campaign ? 30 : -30;
	motion(touch::MoveStickX, touch::MoveStickY + push);
	for (int i = 0; i < 15; ++i)
		frame();
	mouse(SDL_MOUSEBUTTONUP, touch::MoveStickX, touch::MoveStickY + push);
	frame();
	// in the campaign up to the start room's back wall
	EXPECT_GT(player->GetPosition().getDistanceFrom(from), 30.0f) << "walks";
	EXPECT_GT(changed(before, surface()), 2000) << "the view moves";
	screenshot(campaign ? "campaign_walked.png" : "player_walked.png");

	// fired three shots: the counter counts them
	for (int shot = 0; shot < 3; ++shot)
		press(touch::FireX, touch::FireY);
	EXPECT_EQ(rounds(), camp::RifleMagazine - 3);
	EXPECT_EQ(shownRounds(), camp::RifleMagazine - 3);
	screenshot(campaign ? "campaign_fired.png" : "player_fired.png");

	// reloaded: a full magazine, taken from the reserve
	const touch::ActionButton& reload = touch::ActionButtons[touch::ReloadButton];
	press(reload.x, reload.y, camp::ReloadMs / (int)FrameMs + 3);
	EXPECT_EQ(shownRounds(), camp::RifleMagazine);
	EXPECT_EQ(player->GetAmmo(0), camp::PlayerReserveRounds - 3);

	// crouched: the view lower, the button showing the crouched figure; and up again
	const touch::ActionButton& crouch = touch::ActionButtons[touch::CrouchButton];
	const float standing = eyeY();
	const std::vector<kvtest::RGBA> up = surface();
	press(crouch.x, crouch.y, 4);
	EXPECT_TRUE(player->IsCrouched());
	EXPECT_LT(eyeY(), standing - 10) << standing;
	const std::vector<kvtest::RGBA> down = surface();
	EXPECT_GT(changed(up, down), 2000) << "the view lowers";
	EXPECT_GT(changedIn(up, down, crouch.x - 20, crouch.y - 20, crouch.x + 20, crouch.y + 20), 40)
		<< "the crouch button shows the stance";
	screenshot(campaign ? "campaign_crouched.png" : "player_crouched.png");
	press(crouch.x, crouch.y, 4);
	EXPECT_FALSE(player->IsCrouched());
	EXPECT_NEAR(eyeY(), standing, 1.0f);

	// weapon changed: the pistol, its magazine on the counter
	const touch::ActionButton& weapon = touch::ActionButtons[touch::WeaponButton];
	press(weapon.x, weapon.y, camp::SwitchMs / (int)FrameMs + 3);
	ASSERT_NE(player->GetCurrentWeapon(), nullptr);
	EXPECT_EQ(player->GetCurrentWeapon()->GetWeaponId(), 1);
	EXPECT_EQ(shownRounds(), camp::PistolMagazine);

	// a grenade thrown: it flies from the hand, in sight, and bursts; the counter counts it
	const touch::ActionButton& grenade = touch::ActionButtons[touch::GrenadeButton];
	const std::vector<kvtest::RGBA> still = surface();
	press(grenade.x, grenade.y, 0);
	GameObject* thrown = nullptr;
	bool seen = false;
	for (int i = 0; i < 30; ++i)
	{
		frame();
		if (GameObject* g = level->m_world->GetObjects()->GetGameObjectByType(GameObject::TYPE_GRENADE))
			thrown = g;
		if (thrown && !thrown->IsUnspawned() && !seen && changed(still, surface()) > 30)
		{
			seen = true;
			screenshot(campaign ? "campaign_grenade.png" : "player_grenade.png");
		}
		if (thrown && thrown->IsUnspawned())
			break;
	}
	ASSERT_NE(thrown, nullptr) << "a grenade leaves the hand";
	EXPECT_TRUE(seen) << "it is seen in flight";
	EXPECT_TRUE(thrown->IsUnspawned()) << "it bursts";
	EXPECT_GT(player->GetHealth(), 0);
	EXPECT_EQ(player->GetGrenades(), camp::PlayerGrenades - 1);
	EXPECT_EQ(shownGrenades(), camp::PlayerGrenades - 1);

	// the pause button: the in-game menu over the paused level
	const touch::ActionButton& pause = touch::ActionButtons[touch::PauseButton];
	press(pause.x, pause.y, 6);
	EXPECT_TRUE(level->m_hud->IsPaused());
	EXPECT_TRUE(topPageIs(kvcontent::pause::Page)) << "on top: " << topPage();
}

TEST_F(PlayerE2E, PlaysThePlayLevelWithEveryButton)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	playEveryButton(false);
}

TEST_F(PlayerE2E, PlaysTheCampaignsFirstLevelWithEveryButton)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	playEveryButton(true);
}

} // namespace

namespace
{

TEST_F(PlayerE2E, DiesToThePatrolAndComesBackFromTheCheckpoint)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	Gameplay* level = enter(true);
	ASSERT_NE(level, nullptr);
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const ruv::core::vector3df from = player->GetPosition();
	const float standing = eyeY();

	// forward through the door zone, which opens the gate on the patrol, and standing there
	mouse(SDL_MOUSEBUTTONDOWN, 70, 250);
	frame();
	motion(70, 220);
	for (int i = 0; i < 8; ++i)
		frame();
	mouse(SDL_MOUSEBUTTONUP, 70, 220);
	int frames = 0;
	for (; frames < 600 && player->GetHealth() > 0; ++frames)
		frame();
	ASSERT_LE(player->GetHealth(), 0) << "the patrol kills him";
	for (int i = 0; i < 8; ++i)
		frame();
	EXPECT_LT(eyeY(), standing - 30) << "the view falls";
	screenshot("player_dying.png");
	for (int i = 0; i < 80 && !topPageIs(kvcontent::fail::Page); ++i)
		frame();
	ASSERT_TRUE(topPageIs(kvcontent::fail::Page)) << "on top: " << topPage();
	EXPECT_TRUE(level->m_hud->IsPaused());
	EXPECT_EQ(text(std::string(kvcontent::fail::Page) + "." + kvcontent::fail::ReasonField), "YOU WERE KILLED");
	for (int i = 0; i < 6; ++i)
		frame();
	screenshot("player_failed.png");
	const Rgb got = screenPixel(surface(), kvcontent::fail::Checkpoint.x + 6, kvcontent::fail::Checkpoint.y + 4);
	EXPECT_TRUE(near(got, kvcontent::fail::Checkpoint.up, 8)) << describe(got);

	// back from the checkpoint: the same level, the player where it saved him, whole, standing
	tap(kvcontent::fail::Checkpoint);
	for (int i = 0; i < 10 && level->m_hud->IsPaused(); ++i)
		frame();
	EXPECT_FALSE(level->m_hud->IsPaused());
	EXPECT_EQ(current<Gameplay>(), level);
	ASSERT_EQ(Gameplay::GetPlayer(), player);
	EXPECT_GT(player->GetHealth(), 0);
	EXPECT_LT(player->GetPosition().getDistanceFrom(from), 1.0f);
	for (int i = 0; i < 5; ++i)
		frame();
	EXPECT_NEAR(eyeY(), standing, 1.0f);
	screenshot("player_back.png");
}

} // namespace

namespace
{

//! The landscape screen's x of a world point as the camera's matrices draw it (the portrait
//! window's row from the top, as screenPixel reads it); the point lies in front of the camera.
float landscapeX(const ruv::core::matrix4& view, const ruv::core::matrix4& projection, const ruv::core::vector3df& point)
{
	const ruv::core::matrix4 viewProjection = projection * view;
	float clip[4];
	viewProjection.transformVect(clip, point);
	const float windowY = (clip[1] / clip[3] + 1.0f) * 0.5f * (float)WindowHeight;
	return (float)WindowHeight - windowY;
}

// The move stick held to one side walks the player toward that side of the screen: his step,
// drawn a little ahead of the eye with the view he had, lands on the stick's side of the middle.
TEST_F(PlayerE2E, TheMoveStickHeldSidewaysWalksThePlayerTowardThatSideOfTheScreen)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	namespace touch = kvcontent::touch;
	ASSERT_NE(enter(false), nullptr);
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	for (const int side : {1, -1})
	{
		SCOPED_TRACE(side > 0 ? "right" : "left");
		frame();
		ruv::scene::ICameraSceneNode* camera = player->GetFPArms() ? player->GetFPArms()->GetCamera() : nullptr;
		ASSERT_NE(camera, nullptr);
		const ruv::core::vector3df from = player->GetPosition();
		const ruv::core::vector3df eye = camera->getAbsolutePosition();
		ruv::core::vector3df ahead = camera->getTarget() - eye;
		ahead.Y = 0;
		ahead.normalize();
		// the view as it was drawn before the step
		const ruv::core::matrix4 view = camera->getViewMatrix();
		const ruv::core::matrix4 projection = camera->getProjectionMatrix();

		mouse(SDL_MOUSEBUTTONDOWN, touch::MoveStickX, touch::MoveStickY);
		frame();
		motion(touch::MoveStickX + 30 * side, touch::MoveStickY);
		for (int i = 0; i < 6; ++i)
			frame();
		mouse(SDL_MOUSEBUTTONUP, touch::MoveStickX + 30 * side, touch::MoveStickY);
		frame();
		ruv::core::vector3df step = player->GetPosition() - from;
		step.Y = 0;
		ASSERT_GT(step.getLength(), 10.0f) << "walks";
		step.normalize();
		EXPECT_LT(std::fabs(step.dotProduct(ahead)), 0.3f) << "sideways";

		const ruv::core::vector3df middle = eye + ahead * 200.0f;
		const float centre = landscapeX(view, projection, middle);
		EXPECT_NEAR(centre, 240.0f, 2.0f) << "straight ahead is the screen's middle";
		const float stepped = landscapeX(view, projection, middle + step * 50.0f);
		EXPECT_GT((stepped - centre) * (float)side, 20.0f) << "on the stick's side";
	}
}

//! The stick's way on the ground for a thumb held at the angle (degrees, clockwise from up, so
//! that 90 is the stick's right) by a player heading h: up is his forward, the stick's right the
//! screen's right.
ruv::core::vector3df stickWay(float degrees, float h)
{
	const float a = degrees * 3.14159265f / 180;
	const ruv::core::vector3df forward(-std::sin(h), 0, std::cos(h)), right(-std::cos(h), 0, -std::sin(h));
	return forward * std::cos(a) + right * std::sin(a);
}

// A thumb is rarely straight: the move stick held at an angle walks the player that way, a step
// each frame, also when the thumb wavers about the diagonal from frame to frame, and not much
// slower than straight ahead. Each hold (a second at a phone's frame rate) is walked back by the
// next, the one toward the back first, so that the player stays in the first room, short of the
// door zone ahead of him.
TEST_F(PlayerE2E, TheMoveStickHeldAtAnAngleWalksThePlayerThatWayAtASteadyPace)
{
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	namespace touch = kvcontent::touch;
	ASSERT_NE(enter(true), nullptr);
	StepMs = 33;
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	const int holdFrames = 30, startFrames = 4, reach = 30;
	const struct
	{
		float degrees;
		//! the thumb swings this far to either side of the angle from one frame to the next
		float waver;
	} holds[] = {{180, 0}, {0, 0}, {-135, 0}, {45, 0}, {135, 0}, {-45, 0}, {-150, 0}, {30, 0}, {-120, 0}, {60, 0},
		{90, 0}, {-90, 0}, {-135, 4}, {45, 4}, {135, 4}, {-45, 4}};
	float straight = 0;
	for (const auto& hold : holds)
	{
		SCOPED_TRACE("the stick at " + std::to_string((int)hold.degrees) + " degrees, wavering by " +
			std::to_string((int)hold.waver));
		const float h = player->GetRotation().Y;
		const ruv::core::vector3df way = stickWay(hold.degrees, h);
		mouse(SDL_MOUSEBUTTONDOWN, touch::MoveStickX, touch::MoveStickY);
		frame();
		ruv::core::vector3df last = player->GetPosition(), from = last;
		int back = 0, still = 0, astray = 0;
		for (int i = 0; i < holdFrames; ++i)
		{
			const float a = (hold.degrees + (i % 2 ? hold.waver : -hold.waver)) * 3.14159265f / 180;
			motion(touch::MoveStickX + (int)std::lround(reach * std::sin(a)),
				touch::MoveStickY - (int)std::lround(reach * std::cos(a)));
			frame();
			ruv::core::vector3df step = player->GetPosition() - last;
			step.Y = 0;
			last = player->GetPosition();
			if (i < startFrames)
			{
				from = last;
				continue;
			}
			// each frame's step goes the stick's way: none given back, none sideways of it; the frame
			// on which the walk's animation starts over takes no step
			const float along = step.dotProduct(way);
			back += along < -0.01f;
			still += std::fabs(along) <= 0.01f;
			astray += along > 0.01f && std::fabs(step.X * way.Z - step.Z * way.X) > 0.35f * along;
		}
		mouse(SDL_MOUSEBUTTONUP, touch::MoveStickX, touch::MoveStickY);
		for (int i = 0; i < 4; ++i)
			frame();
		EXPECT_EQ(back, 0) << "frames stepping back";
		EXPECT_LE(still, 1) << "frames without a step";
		EXPECT_EQ(astray, 0) << "frames stepping off the stick's way";
		ruv::core::vector3df walked = last - from;
		walked.Y = 0;
		const float pace = walked.getLength() / ((float)((holdFrames - startFrames) * StepMs) / 1000);
		const float off = std::acos(std::min(1.0f, walked.dotProduct(way) / std::max(1e-3f, walked.getLength())));
		EXPECT_LT(off * 180 / 3.14159265f, 6.0f) << "walked " << walked.X << ", " << walked.Z;
		if (straight == 0)
			straight = pace;
		else
			EXPECT_GT(pace, 0.5f * straight) << "units a second, against " << straight << " straight back";
		EXPECT_NEAR(player->GetRotation().Y, h, 1e-4f) << "the view stays";
	}
}

} // namespace
