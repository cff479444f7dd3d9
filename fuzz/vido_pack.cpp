// A community UI resource pack over hostile bytes: open, look up the seeds'
// names, read them whole, then typed reads past the end of what came back.
#include "community/graphics/CVidoResFile.h"
#include "community/graphics/CVidoResourceManager.h"
#include "community/graphics/CVidoStream.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
const char* const kNames[] = {"menu.bsprite", "font.gtx", "strings/en.bin", "a", "b", "empty", "big.bin"};

const std::string& packPath()
{
	static const std::string path = "/tmp/kv_fuzz_vido_pack_" + std::to_string(getpid()) + ".pak";
	return path;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	FILE* f = std::fopen(packPath().c_str(), "wb");
	if (!f)
		return 0;
	std::fwrite(data, 1, size, f);
	std::fclose(f);

	vido::CVidoResFile pack;
	if (pack.Open(packPath().c_str()))
	{
		vido::CVidoResourceManager manager;
		manager.AddResFile(&pack);
		for (const char* name : kNames)
		{
			if (vido::VidoResRecord* r = pack.FindRecord(name))
			{
				pack.GetRecordPackedSize(r);
				// records up to the 64 MiB cap are allowed; the tests read those,
				// here they would only slow every run down by their allocation
				if (pack.GetRecordSize(r) > (1 << 20))
					continue;
			}
			vido::CVidoMemoryStream* s = manager.GetResourceAsStream(name);
			if (!s)
				continue;
			// typed reads at the head, then across and past the end
			unsigned sum = 0;
			for (int i = 0; i < 16 && s->GetPosition() < s->GetLength(); ++i)
				sum += static_cast<unsigned>(s->ReadIntLE());
			s->SetPosition(s->GetLength() > 3 ? s->GetLength() - 3 : 0);
			sum += static_cast<unsigned>(s->ReadIntLE());
			sum += static_cast<unsigned>(s->ReadShortBE() + s->ReadUByte()) + static_cast<unsigned>(s->ReadUIntBE());
			char tail[16];
			sum += static_cast<unsigned>(s->Read(tail, sizeof(tail)));
			delete s;
			if (sum == 0x7FFFFFFFu)
				std::printf(" ");
		}
	}
	std::remove(packPath().c_str());
	return 0;
}
