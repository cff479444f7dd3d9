// A 50,000-vertex XML static mesh of 3 buffers (standard, two coordinates, tangents):
//  - read: our reader from memory beside pugixml parsing the same document and
//    converting every vertex and index number with std::from_chars;
//  - write: our writer beside pugixml building the same document from the mesh's
//    numbers (std::to_chars) and saving it to memory.
// Instructions per vertex read: run "read/engine" alone under callgrind.
#include "bench/support/RatioReporter.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/CMemoryWriteFile.h"
#include "engine/loaders/CRuvMeshFileLoader.h"
#include "engine/loaders/CRuvMeshWriter.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/S3DVertex.h"
#include "tools/writers/MeshXmlWriter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

using namespace ruv;

namespace
{

std::string Doc;
io::CFileSystem* FS = nullptr;
video::IVideoDriver* Driver = nullptr;
scene::CSceneManager* Smgr = nullptr;

std::string makeDoc()
{
	std::vector<kvtest::MeshXmlBuffer> buffers;
	const char* types[3] = {"standard", "2tcoords", "tangents"};
	const int perBuffer[3] = {16667, 16667, 16666};
	for (int t = 0; t < 3; ++t)
	{
		kvtest::MeshXmlBuffer b;
		b.type = types[t];
		b.material = kvtest::meshXmlMaterial("solid", "ff808080");
		for (int i = 0; i < perBuffer[t]; ++i)
		{
			kvtest::MeshXmlVertex v;
			v.pos[0] = i * 0.013f;
			v.pos[1] = std::sin(i * 0.01f);
			v.pos[2] = -i * 0.7f;
			v.tc[0] = (i % 100) / 100.f;
			v.argb = 0xff000000u | (unsigned)i;
			b.vertices.push_back(v);
		}
		for (int i = 0; i + 2 < perBuffer[t]; ++i)
			for (int k : {i, i + 1, i + 2})
				b.indices.push_back(k);
		buffers.push_back(b);
	}
	return kvtest::writeMeshXml(buffers);
}

scene::IAnimatedMesh* readOurs()
{
	scene::CRuvMeshFileLoader loader(Smgr, FS);
	io::IReadFile* file = new io::CMemoryReadFile(&Doc[0], (long)Doc.size(), "bench.ruvmesh", false);
	scene::IAnimatedMesh* mesh = loader.createMesh(file);
	file->drop();
	return mesh;
}

//! Parses every number of a text with from_chars (the colour field in base 16).
size_t numbers(const char* p, const char* end, std::vector<float>& out)
{
	size_t n = 0;
	while (p < end)
	{
		while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
			++p;
		if (p >= end)
			break;
		float v;
		auto r = std::from_chars(p, end, v);
		if (r.ec != std::errc())
		{
			unsigned hex;
			r = std::from_chars(p, end, hex, 16);
			v = (float)hex;
		}
		out.push_back(v);
		++n;
		p = r.ptr;
		while (p < end && !(*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
			++p;
	}
	return n;
}

void BM_ReadEngine(benchmark::State& state)
{
	for (auto _ : state)
	{
		scene::IAnimatedMesh* mesh = readOurs();
		benchmark::DoNotOptimize(mesh);
		mesh->drop();
	}
}

void BM_ReadPugi(benchmark::State& state)
{
	std::vector<float> values;
	for (auto _ : state)
	{
		pugi::xml_document doc;
		doc.load_buffer(Doc.data(), Doc.size());
		values.clear();
		for (pugi::xml_node b : doc.child("mesh").children("buffer"))
			for (const char* part : {"vertices", "indices"})
			{
				const char* text = b.child(part).child_value();
				numbers(text, text + std::strlen(text), values);
			}
		benchmark::DoNotOptimize(values.data());
	}
}

void BM_WriteEngine(benchmark::State& state)
{
	scene::IAnimatedMesh* mesh = readOurs();
	scene::CRuvMeshWriter writer(Driver, FS);
	// one file rewound each time: its storage stays, as the peer's stream buffer
	// does, so that first touches of fresh pages are not what is timed
	io::CMemoryWriteFile* out = new io::CMemoryWriteFile("out.ruvmesh");
	for (auto _ : state)
	{
		out->seek(0);
		writer.writeMesh(out, mesh->getMesh(0));
	}
	out->drop();
	mesh->drop();
}

//! The same document built with pugixml from the mesh's numbers (std::to_chars, six
//! decimals, as our writer prints them), then saved to memory.
void BM_WritePugi(benchmark::State& state)
{
	scene::IAnimatedMesh* mesh = readOurs();
	std::ostringstream out;
	std::string text;
	char number[64];
	auto put = [&](double v) {
		const auto r = std::to_chars(number, number + sizeof(number), v, std::chars_format::fixed, 6);
		text.append(number, r.ptr);
		text += ' ';
	};
	for (auto _ : state)
	{
		pugi::xml_document doc;
		pugi::xml_node root = doc.append_child("mesh");
		for (u32 b = 0; b < mesh->getMesh(0)->getMeshBufferCount(); ++b)
		{
			const scene::IMeshBuffer* mb = mesh->getMesh(0)->getMeshBuffer(b);
			pugi::xml_node buffer = root.append_child("buffer");
			text.clear();
			const u8* data = (const u8*)mb->getVertices();
			const u32 pitch = video::getVertexPitchFromType(mb->getVertexType());
			for (u32 i = 0; i < mb->getVertexCount(); ++i)
			{
				const float* f = (const float*)(data + (size_t)i * pitch);
				for (u32 k = 0; k < pitch / 4; ++k)
					if (k == 6)
					{
						u32 colour;
						std::memcpy(&colour, &f[k], 4);
						const auto r = std::to_chars(number, number + sizeof(number), colour, 16);
						text.append(number, r.ptr);
						text += ' ';
					}
					else
						put(f[k]);
				text += '\n';
			}
			buffer.append_child("vertices").text().set(text.c_str());
			text.clear();
			for (u32 i = 0; i < mb->getIndexCount(); ++i)
			{
				const auto r = std::to_chars(number, number + sizeof(number), mb->getIndices()[i]);
				text.append(number, r.ptr);
				text += i % 25 == 24 ? '\n' : ' ';
			}
			buffer.append_child("indices").text().set(text.c_str());
		}
		out.seekp(0);
		doc.save(out);
		benchmark::DoNotOptimize(out.tellp());
	}
	mesh->drop();
}

} // namespace

int main(int argc, char** argv)
{
	Doc = makeDoc();
	FS = new io::CFileSystem();
	Driver = video::createNullDriver(FS, core::dimension2d<s32>(64, 64));
	Smgr = new scene::CSceneManager(Driver, FS, nullptr);
	scene::IAnimatedMesh* mesh = readOurs();
	u32 vertices = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		vertices += mesh->getMesh(0)->getMeshBuffer(i)->getVertexCount();
	std::printf("document %zu bytes, vertices read %u\n", Doc.size(), vertices);
	if (mesh)
		mesh->drop();
	if (vertices != 50000)
		return 1;

	benchmark::RegisterBenchmark("read/engine", BM_ReadEngine)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("read/pugixml", BM_ReadPugi)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("write/engine", BM_WriteEngine)->Unit(benchmark::kMillisecond);
	benchmark::RegisterBenchmark("write/pugixml", BM_WritePugi)->Unit(benchmark::kMillisecond);
	const int rc = kvbench::runWithRatios(argc, argv, "engine");
	Smgr->drop();
	Driver->drop();
	FS->drop();
	return rc;
}
