// Bytes as "oconf.bar" and "serverConfig.sav" through every reader of them: the
// server configuration's reader and cache (both ways) in the game's build, the
// web component's own reader in the community UI's.

#include "fuzz/online/OnlineHarness.h"
#include "fuzz/online/FuzzSetup.h"
#include "online/web/QuillonWebComponent.h"

#include <cstdio>

#if QUILLON_VIDO
using namespace vido;
#endif

namespace
{
void writeFile(const char* name, const uint8_t* data, size_t size)
{
	FILE* f = std::fopen(name, "wb");
	if (!f)
		return;
	std::fwrite(data, 1, size, f);
	std::fclose(f);
}
} // namespace

void QLFUZZ_NS::ConfigFiles(const uint8_t* data, size_t size)
{
	if (size == 0)
		return;
	InFolder folder;
	// made before any input is on disk: a component made over one would look up
	// the host it names
#if QUILLON_VIDO
	static QuillonWebComponent* component = new QuillonWebComponent();
#else
	static QuillonSereverConfig* config = new QuillonSereverConfig("1.1.0");
#endif
	// the first byte says where the first file ends and the second begins
	const size_t split = (size - 1) * data[0] / 255;
	writeFile("oconf.bar", data + 1, split);
	writeFile("serverConfig.sav", data + 1 + split, size - 1 - split);
#if QUILLON_VIDO
	component->LoadConfig();
#else
	QuillonSereverConfig::ResetForTests();
	config->LoadConfig();
	config->loadConfigFromLocal();
	// what was read goes back out through the cache writer and is read again
	config->SaveServerConfig();
	QuillonSereverConfig::ResetForTests();
	config->loadConfigFromLocal();
#endif
}
