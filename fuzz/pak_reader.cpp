// Mounts the input as a PAK archive, lists it, and opens and reads every entry.
#include "engine/core/ruvMemory.h"
#include "engine/io/CPakReader.h"
#include "engine/io/IReadFile.h"

#include <cstddef>
#include <cstdint>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.pak", false);
	io::CPakReader* pak = new (EMH_DEFAULT) io::CPakReader(file, true, true);
	file->drop();

	u8 buffer[4096];
	for (s32 i = 0; i < pak->getFileCount(); ++i)
	{
		const io::SPakFileEntry* entry = pak->getFileInfo(i);
		pak->findFile(entry->fullName.c_str());
		if (io::IReadFile* f = pak->openFile(i))
		{
			while (f->read(buffer, sizeof(buffer)) > 0)
			{
			}
			f->seek(0);
			f->read(buffer, 1);
			f->drop();
		}
	}
	pak->drop();
	return 0;
}
