// The player's first-person arms: their model (the hands' holds, nothing of them drawn, the camera
// under "FPSCamCutscene" over the player's place, the up-vector node and the spine that leans toward
// the reticle), their animations and states, worn
// by the first level's arms metatype so that the running game is seen through the arms' camera:
// standing, crouched (the camera lower) and dying (the camera sinking to the floor).
#include "tools/content/CampaignContent.h"
#include "tools/content/ContentPack.h"
#include "tools/content/MultiplayerContent.h"

#include "tools/writers/LevelFixtures.h"
#include "tools/writers/ModelFixtures.h"
#include "tools/writers/StateCodes.h"

namespace kvcontent
{

const char* const PlayerArmsModelPath = "data/models/fp_arms.bdae";

namespace
{

const int ArmsStatesId = 2879;
const char* const ArmsPrefix = "us_";

//! The arms' animation of length ms: the spine still, the camera's holder from height `from` to
//! `to` over the first moveMs and held there (at `to` throughout when moveMs is 0). Every file of
//! the arms' folder keys both: a folder's set keeps only the channels all of its files animate.
kvtest::BdaeWriter armsAnimation(int ms, float from, float to, int moveMs)
{
	using kvtest::assets::keyed;
	std::vector<int32_t> times;
	std::vector<float> values;
	// a key every frame of 30 a second while it moves: a long frame samples without interpolating
	for (int k = 0; k * 1000 / 30 < moveMs; ++k)
	{
		const int t = k * 1000 / 30;
		times.push_back(t);
		values.insert(values.end(), {0, from + (to - from) * (float)t / (float)moveMs, 0});
	}
	for (const int t : {moveMs, ms})
	{
		times.push_back(t);
		values.insert(values.end(), {0, to, 0});
	}
	// the eye ahead and to the right in the arms, over the player's place
	for (size_t k = 0; k < values.size(); k += 3)
	{
		values[k] = -PlayerEyeRight;
		values[k + 2] = PlayerEyeAhead;
	}
	kvtest::BdaeWriter w;
	w.animations = {keyed("Bip01_Spine-node", 1, {0, ms}, {0, 0, 0, 0, 0, 0}),
		keyed("FPSCamCutscene-node", 1, times, values)};
	return w;
}

//! Standing, crouched while the player is (his condition), and dying when he is out of health: the
//! dying state holds until a respawn starts the machine again. Each state is named after its
//! animation.
kvtest::StateTableWriter armsStates()
{
	namespace sc = kvtest::statecodes;
	const kvtest::StateTableWriter::Transition dying = {{sc::Not, sc::Health}, "die_fp"};
	const struct
	{
		int type;
		const char* anim;
		std::vector<kvtest::StateTableWriter::Transition> transitions;
	} states[] = {{sc::StandState, "idle_fp", {dying, {{sc::Crouched}, "crouch_fp"}}},
		{sc::StandState, "crouch_fp", {dying, {{sc::Not, sc::Crouched}, "idle_fp"}}},
		// asking whether the fall has ended stops its loop, so the view stays down; the answer
		// leads nowhere (and with the number 0)
		{sc::OnceState, "die_fp", {{{sc::And, sc::ArmsAnimationEnded, sc::number(0)}, "die_fp"}}}};
	kvtest::StateTableWriter w("arms");
	for (const auto& st : states)
		w.state(st.type, st.anim, campaign::stateRecord(st.anim, sc::NoInstruction, 0), st.transitions);
	return w;
}

} // namespace

void ContentPack::playerArms()
{
	using kvtest::LevelObjectWriter;
	// the hands hold what the player takes: a grenade leaves from the left one, a little below
	// the eye and ahead of it
	kvtest::BdaeWriter model = kvtest::models::arms();
	// nothing of them is drawn: a shape ahead of the eye would stand over the reticle, where the
	// HUD alone tells whether a shot finds its mark
	for (kvtest::BdaeWriter::Node& top : model.visualScenes.back().nodes)
	{
		for (kvtest::BdaeWriter::Node& part : top.children)
			if (part.name == "hands")
				part.instances.clear();
		// the camera's holder and the up vector above it stand over the player's place
		if (top.name == "FPSCamCutscene" || top.name == "UpVector")
		{
			top.translation[0] = -PlayerEyeRight;
			top.translation[2] = PlayerEyeAhead;
		}
	}
	model.geometries.clear();
	const struct
	{
		const char* name;
		float x;
	} hands[] = {{"HandGunHoldLeft", -PlayerHandSide}, {"HandGunHold", PlayerHandSide}};
	for (const auto& hand : hands)
	{
		kvtest::BdaeWriter::Node n = kvtest::models::part(hand.name);
		n.translation[0] = hand.x - PlayerEyeRight;
		n.translation[1] = (float)(PlayerEyeY - PlayerHandDrop);
		n.translation[2] = PlayerEyeAhead + (float)PlayerHandAhead;
		model.visualScenes.back().nodes.push_back(n);
	}
	at(PlayerArmsModelId, PlayerArmsModelPath, model.bytes());
	// its own folder: the folder of the arms' animations is their animation set
	const float eye = PlayerEyeY;
	add("data/anims/fp/us_idle_fp.bdae", armsAnimation(1000, eye, eye, 0).bytes());
	add("data/anims/fp/us_crouch_fp.bdae", armsAnimation(300, (float)PlayerCrouchEyeY, (float)PlayerCrouchEyeY, 0).bytes());
	add("data/anims/fp/us_die_fp.bdae", armsAnimation(DyingViewMs, eye, (float)PlayerDeadEyeY, DyingViewMs / 2).bytes());
	std::string problem;
	at(ArmsStatesId, "data/anims/fp_arms_states.bin", armsStates().bytes(problem));
	if (!problem.empty())
		Problem = problem;
	const std::string tablePath = std::string(FirstLevelFolder) + "/metatypes.bin";
	for (File& f : Files)
		if (f.path == tablePath)
		{
			kvtest::MetatypeTableWriter table = kvtest::levelfiles::metatypes();
			kvtest::LevelObjectRecord arms = kvtest::objectrecords::arms(
				"mt" + std::to_string(LevelObjectWriter::PlayerArmsMetatype), PlayerArmsModelId);
			arms.record.stateData = {ArmsStatesId};
			arms.record.animPrefix = ArmsPrefix;
			table.entries[LevelObjectWriter::PlayerArmsMetatype] = arms;
			campaign::addPlayerMetatypes(table);
			multiplayer::addArms(table, PlayerArmsModelId);
			multiplayer::addBodies(table, FirstLevelIds().soldier);
			f.bytes = table.build();
		}
}

} // namespace kvcontent
