// The input as "SaveGame.bin": loaded, saved, and loaded again; the second load
// must give back what the first one read.
#include "fuzz/GameContentFuzz.h"
#include "game/settings/GameSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::GameContent& content = kvfuzz::GameContent::get();
	content.write("SaveGame.bin", data, size);

	GameSettings first;
	const bool read = first.LoadSettings();
	first.UpdateBestTimes(size ? data[0] % 20 : 0, 5);
	first.GetTimeInSeconds(size ? data[size - 1] % 20 : 0);
	if (!first.SaveSettings())
		std::abort();
	GameSettings second;
	if (!second.LoadSettings() && read)
		std::abort();
	if (std::memcmp(first.BestTimes, second.BestTimes, sizeof(first.BestTimes)) != 0 ||
		first.Difficulty != second.Difficulty || first.Language != second.Language ||
		std::strcmp(first.Playlist, second.Playlist) != 0 ||
		std::strcmp(first.MultiplayerName, second.MultiplayerName) != 0)
		std::abort();
	return 0;
}
