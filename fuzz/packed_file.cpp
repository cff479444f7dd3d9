// Opens the input as the packed copy of a file that is absent, and reads,
// seeks and loads it. An announced size between 64 KiB and 256 MiB is lowered to
// 64 KiB: zero-filling and decoding blocks that large would take most of the run
// (the tests cover the cap itself).
#include "fuzz/GameContentFuzz.h"
#include "engine/core/ruvByteReader.h"
#include "game/io/FileStream.h"
#include "game/memory/GameLimits.h"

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
	std::string bytes((const char*)data, size);
	if (size >= 4)
	{
		const unsigned announced = ruv::core::ByteReader(data, size).le32();
		if (announced > (64u << 10) && announced <= gamelimits::MaxPackedSize)
			bytes.replace(0, 4, std::string("\0\0\x01\0", 4));
	}
	content.write(packed, (const uint8_t*)bytes.data(), bytes.size());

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
