// The input as the match text the community UI hands over: read into the match
// settings, written back, and copied into the application's auto-start buffer.
#include "fuzz/GameContentFuzz.h"
#include "game/settings/GameSettings.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::GameContent::get();
	const std::string text((const char*)data, size);

	MultiplayerMatchSettings match;
	const MultiplayerMatchSettings before = match;
	if (!match.ReadFromGameParam(text.c_str()) &&
		(match.worldId != before.worldId || match.matchMode != before.matchMode ||
			match.secondValue != before.secondValue || match.flags[1] != before.flags[1]))
		std::abort();
	char written[MultiplayerMatchSettings::GameParamSize];
	match.WriteToGameParam(written, sizeof(written));
	MultiplayerMatchSettings again;
	if (!again.ReadFromGameParam(written) || again.matchMode != match.matchMode ||
		again.thirdValue != match.thirdValue || again.flags[2] != match.flags[2])
		std::abort();

	autoStartGame(0, text.c_str());
	const char* stored = Application::s_instance->GetAutoStartText();
	if (stored && std::strlen(stored) >= Application::AutoStartTextSize)
		std::abort();
	return 0;
}
