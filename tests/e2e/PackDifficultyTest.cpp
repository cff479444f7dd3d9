// The pack's difficulties as a player meets them: chosen on the options page, they give the first
// level's player the health of that difficulty (a quarter more on the easiest, less on each
// harder one) and its patrol the health its record lists for it.

#include "tests/e2e/GameE2EFixture.h"

#include "game/objects/Character.h"
#include "game/objects/GameObjectManager.h"
#include "game/settings/GameSettings.h"
#include "tools/content/CampaignContent.h"
#include "tools/content/OptionsPage.h"

// named, so that its printer is no file-local overload of another test's printer
namespace pack_difficulty
{

struct DifficultyHealth
{
	int difficulty;
	int player, patrol;
};

void PrintTo(const DifficultyHealth& d, std::ostream* os) { *os << "difficulty " << d.difficulty; }

} // namespace pack_difficulty

namespace
{

using pack_difficulty::DifficultyHealth;

class PackDifficulty : public kve2e::GameE2EFixture, public ::testing::WithParamInterface<DifficultyHealth>
{
protected:
	void waitForPage(const char* name)
	{
		for (int i = 0; i < 30 && !topPageIs(name); ++i)
			frame();
		ASSERT_TRUE(topPageIs(name)) << "on top: " << topPage();
		for (int i = 0; i < 3; ++i)
			frame();
	}
};

TEST_P(PackDifficulty, TheFirstLevelsPlayerAndPatrolStartWithTheHealthOfTheDifficultyChosen)
{
	namespace opt = kvcontent::options;
	namespace camp = kvcontent::campaign;
	const DifficultyHealth expected = GetParam();
	if (!start())
		GTEST_SKIP() << "no OpenGL ES";
	ASSERT_TRUE(reachStartMenu());
	// the hardest is offered once the campaign was finished on hard
	if (expected.difficulty == 3)
		GameSettings::GetInstance()->FourthDifficultyUnlocked = true;
	tap(kvcontent::menu::Options);
	ASSERT_NO_FATAL_FAILURE(waitForPage(opt::Back.page));
	tap(opt::Difficulties[expected.difficulty]);
	for (int i = 0; i < 3; ++i)
		frame();
	tap(opt::Back);
	ASSERT_NO_FATAL_FAILURE(waitForPage(kvcontent::menu::StartPage));
	ASSERT_EQ(GameSettings::GetInstance()->SelectedDifficulty, expected.difficulty);

	Gameplay* level = enterCampaignLevel(0);
	ASSERT_NE(level, nullptr);
	EXPECT_EQ(GameSettings::GetInstance()->Difficulty, expected.difficulty);
	Character* player = Gameplay::GetPlayer();
	ASSERT_NE(player, nullptr);
	EXPECT_EQ(player->MaxHealth, expected.player);
	EXPECT_EQ(player->GetHealth(), (float)expected.player);
	GameObject* patrol = level->m_world->GetObjects()->GetGameObjectByName(camp::PatrolName);
	ASSERT_NE(patrol, nullptr);
	ASSERT_EQ(patrol->GetType(), GameObject::TYPE_CHARACTER);
	EXPECT_EQ(static_cast<Character*>(patrol)->GetHealth(), (float)expected.patrol);
}

// the player's 100 scaled to 125, 85, 70 and 55 percent; the patrol's own list
INSTANTIATE_TEST_SUITE_P(EasyToExtreme, PackDifficulty,
	::testing::Values(DifficultyHealth{0, 125, 80}, DifficultyHealth{1, 85, 100}, DifficultyHealth{2, 70, 120},
		DifficultyHealth{3, 55, 150}));

} // namespace
