// Opens the input as the packed copy of a file that is absent, and reads,
// seeks and loads it.
#include "fuzz/GameContentFuzz.h"
#include "game/io/FileStream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	kvfuzz::GameContent& content = kvfuzz::GameContent::get();
	static const char* path = "absent.bin";
	static const std::string packed =
		"data/" + std::to_string(FileStream::fletcher32((const unsigned char*)path, (int)std::strlen(path))) + ".obfs";
	content.write(packed, data, size);

	FileStream stream(path, 1);
	if (stream.IsValid())
	{
		char buffer[4096];
		while (stream.Read(buffer, sizeof(buffer)) > 0)
		{
		}
		stream.Seek(-3, 2);
		while (stream.Read(buffer, 1) > 0)
		{
		}
		stream.Seek(1 << 30, 0);
		stream.Read(buffer, 1);
	}
	int loaded = 0;
	FileStream::Unload(FileStream::Load(path, &loaded));
	return 0;
}
