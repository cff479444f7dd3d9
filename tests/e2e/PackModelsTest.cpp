// The pack's models as the engine reads them: every mesh buffer of every asset
// file carries normals, since a lit material draws nothing right without them
// (the driver falls back to one normal for the whole buffer and warns).

#include "engine/collada/CResFile.h"
#include "engine/collada/SColladaRecords.h"
#include "engine/io/IReadFile.h"
#include "tests/e2e/BuiltPack.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using namespace ruv;
using namespace ruv::collada;

bool endsWith(const std::string& s, const std::string& tail)
{
	return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(PackModels, EveryMeshBufferOfEveryAssetFileCarriesNormals)
{
	int files = 0, buffers = 0;
	std::vector<std::string> without;
	for (const auto& f : kvtest::contentPackFiles())
	{
		const std::string& path = f.first;
		if (!endsWith(path, ".bdae"))
			continue;
		std::string bytes = f.second;
		io::IReadFile* file = io::createMemoryReadFile(&bytes[0], (long)bytes.size(), path.c_str(), false);
		ASSERT_NE(file, nullptr) << path;
		CResFile* res = new CResFile(path.c_str(), file, false);
		file->drop();
		ASSERT_TRUE(res->isValid()) << path;
		++files;
		const CResImage& img = res->image();
		const SCollada* root = res->root();
		ASSERT_NE(root, nullptr) << path;
		for (u32 g = 0; g < root->Geometries.Count; ++g)
		{
			const SGeometry* geometry = img.at<SGeometry>(root->Geometries, g);
			const SMesh* mesh = geometry ? img.ref<SMesh>(geometry->MeshData) : nullptr;
			const SMeshBuffer* records = mesh ? img.array<SMeshBuffer>(mesh->Buffers, mesh->BufferCount) : nullptr;
			for (u32 b = 0; records && b < mesh->BufferCount; ++b)
			{
				++buffers;
				if (records[b].NormalSource < 0)
				{
					const c8* id = img.text(geometry->ID);
					without.push_back(path + " " + (id ? id : "?") + " buffer " + std::to_string(b));
				}
			}
		}
		res->drop();
	}
	EXPECT_GT(files, 10);
	EXPECT_GT(buffers, 50);
	std::string list;
	for (const std::string& w : without)
		list += w + "\n";
	EXPECT_TRUE(without.empty()) << without.size() << " buffers without normals:\n" << list;
}

} // namespace
