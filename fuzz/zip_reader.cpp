// Mounts the input as a zip archive, lists it, looks every entry up by its name as stored and in
// capitals (the lookup folds case), and opens and reads every entry.
#include "engine/core/ruvMemory.h"
#include "engine/io/CZipReader.h"
#include "engine/io/IReadFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace ruv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	io::IReadFile* file = io::createMemoryReadFile(const_cast<uint8_t*>(data), static_cast<long>(size), "fuzz.zip", false);
	io::CZipReader* zip = new (EMH_DEFAULT) io::CZipReader(file, true, true);
	file->drop();

	u8 buffer[4096];
	for (s32 i = 0; i < zip->getFileCount(); ++i)
	{
		const io::SZipFileEntry* entry = zip->getFileInfo(i);
		const std::string name(entry->fullName.c_str(), entry->fullName.size());
		const s32 plain = zip->findFile(name.c_str());
		std::string capitals = name;
		for (char& c : capitals)
			if (c >= 'a' && c <= 'z')
				c = static_cast<char>(c - 'a' + 'A');
		const s32 folded = zip->findFile(capitals.c_str());
		// a name without zero bytes is found in capitals as it is as stored: the entry of the same key
		if (std::strlen(name.c_str()) == name.size())
		{
			if ((plain < 0) != (folded < 0))
				std::abort();
			if (plain >= 0 && !(zip->getFileInfo(plain)->lookupName == zip->getFileInfo(folded)->lookupName))
				std::abort();
		}
		if (io::IReadFile* f = zip->openFile(i))
		{
			long total = 0;
			for (s32 n; (n = f->read(buffer, sizeof(buffer))) > 0;)
				total += n;
			// an entry gives no more than its size
			if (total > f->getSize())
				std::abort();
			f->seek(0);
			f->read(buffer, 1);
			f->drop();
		}
	}
	zip->drop();
	return 0;
}
