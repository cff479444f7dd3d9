// The player's first-person arms: their model (the hands, the camera under "FPSCamCutscene", the
// up-vector node and the spine that leans toward the reticle) and its idle animation, worn by the
// first level's arms metatype so that the running game is seen through the arms' camera.
#include "tools/content/ContentPack.h"
#include "tools/content/MultiplayerContent.h"

#include "tools/writers/LevelFixtures.h"
#include "tools/writers/ModelFixtures.h"

namespace kvcontent
{

const char* const PlayerArmsModelPath = "data/models/fp_arms.bdae";

namespace
{

std::string bytesOf(const kvtest::BdaeWriter& w)
{
	const std::vector<uint8_t> b = w.build();
	return std::string(b.begin(), b.end());
}

} // namespace

void ContentPack::playerArms()
{
	using kvtest::LevelObjectWriter;
	at(PlayerArmsModelId, PlayerArmsModelPath, bytesOf(kvtest::models::arms()));
	// its own folder: the folder of the arms' animations is their animation set
	add("data/anims/fp/us_idle_fp.bdae", bytesOf(kvtest::models::armsIdle(1000)));
	const std::string tablePath = std::string(FirstLevelFolder) + "/metatypes.bin";
	for (File& f : Files)
		if (f.path == tablePath)
		{
			kvtest::MetatypeTableWriter table = kvtest::levelfiles::metatypes();
			table.entries[LevelObjectWriter::PlayerArmsMetatype] =
				kvtest::objectrecords::arms("mt" + std::to_string(LevelObjectWriter::PlayerArmsMetatype),
					PlayerArmsModelId);
			multiplayer::addArms(table, PlayerArmsModelId);
			multiplayer::addBodies(table, FirstLevelIds().soldier);
			f.bytes = table.build();
		}
}

} // namespace kvcontent
