#include "engine/loaders/CColladaMeshWriter.h"

#include "engine/io/IFileSystem.h"
#include "engine/io/IWriteFile.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"
#include "engine/xml/IXMLWriter.h"

#include <cstdio>
#include <initializer_list>

namespace ruv
{
namespace scene
{

namespace
{

// Buffers whose vertices the document can hold.
bool written(const IMeshBuffer* b)
{
	const video::E_VERTEX_TYPE t = b->getVertexType();
	return t == video::EVT_STANDARD || t == video::EVT_2TCOORDS || t == video::EVT_TANGENTS;
}

const video::S3DVertex& vertexAt(const IMeshBuffer* b, u32 i)
{
	const u8* base = static_cast<const u8*>(b->getVertices());
	return *reinterpret_cast<const video::S3DVertex*>(base + i * video::getVertexPitchFromType(b->getVertexType()));
}

core::stringw number(u32 n)
{
	c8 text[16];
	std::snprintf(text, sizeof(text), "%u", n);
	return core::stringw(text);
}

void appendFloat(core::stringw& s, f32 v)
{
	c8 text[64];
	std::snprintf(text, sizeof(text), "%0.6f", v);
	s += text;
}

// Per buffer: where its vertices start in each source.
struct SBases
{
	s32 Pos = -1, Normal = -1, TCoord = -1, TCoord2 = -1;
};

} // namespace

CColladaMeshWriter::CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
	: FileSystem(fileSystem), VideoDriver(driver), Writer(nullptr)
{
	if (FileSystem)
		FileSystem->grab();
	if (VideoDriver)
		VideoDriver->grab();
}

CColladaMeshWriter::~CColladaMeshWriter()
{
	if (FileSystem)
		FileSystem->drop();
	if (VideoDriver)
		VideoDriver->drop();
}

bool CColladaMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32)
{
	if (!file || !mesh)
		return false;
	Writer = FileSystem ? FileSystem->createXMLWriter(file) : nullptr;
	if (!Writer)
	{
		os::Printer::log("Could not write file", file->getFileName(), ELL_INFORMATION);
		return false;
	}
	os::Printer::log("Writing mesh", file->getFileName(), ELL_INFORMATION);
	writeDocument(mesh);
	// a file that did not take every byte is no document
	const bool ok = !Writer->hasError();
	Writer->drop();
	Writer = nullptr;
	return ok;
}

void CColladaMeshWriter::writeColor(const wchar_t* element, const c8* text)
{
	core::stringw value(text);
	for (u32 i = 0; i < value.size(); ++i)
		if (value[i] == L',')
			value[i] = L' ';
	Writer->writeElement(element, false);
	Writer->writeLineBreak();
	Writer->writeElement(L"color", false);
	Writer->writeLineBreak();
	Writer->writeText(value.c_str());
	Writer->writeClosingTag(L"color");
	Writer->writeLineBreak();
	Writer->writeClosingTag(element);
	Writer->writeLineBreak();
}

void CColladaMeshWriter::writeDocument(IMesh* mesh)
{
	io::IXMLWriter* w = Writer;
	const u32 buffers = mesh->getMeshBufferCount();
	auto open = [w](const wchar_t* name) {
		w->writeElement(name, false);
		w->writeLineBreak();
	};
	auto close = [w](const wchar_t* name) {
		w->writeClosingTag(name);
		w->writeLineBreak();
	};
	auto textElement = [w](const wchar_t* name, const wchar_t* text) {
		w->writeElement(name, false);
		w->writeText(text);
		w->writeClosingTag(name);
		w->writeLineBreak();
	};

	w->writeXMLHeader();
	w->writeElement(L"COLLADA", false, L"xmlns", L"http://www.collada.org/2005/11/COLLADASchema", L"version", L"1.4.1");
	w->writeLineBreak();
	open(L"asset");
	open(L"contributor");
	textElement(L"authoring_tool", L"Vezirari Engine / ruvEdit");
	close(L"contributor");
	textElement(L"created", L"2008-01-31T00:00:00Z");
	textElement(L"modified", L"2008-01-31T00:00:00Z");
	textElement(L"revision", L"1.0");
	close(L"asset");

	open(L"library_materials");
	for (u32 i = 0; i < buffers; ++i)
	{
		const core::stringw m = core::stringw(L"mat") + number(i);
		w->writeElement(L"material", false, L"id", m.c_str(), L"name", m.c_str());
		w->writeLineBreak();
		const core::stringw url = core::stringw(L"#") + m + L"-fx";
		w->writeElement(L"instance_effect", true, L"url", url.c_str());
		w->writeLineBreak();
		close(L"material");
	}
	close(L"library_materials");

	open(L"library_effects");
	for (u32 i = 0; i < buffers; ++i)
	{
		const core::stringw e = core::stringw(L"mat") + number(i) + L"-fx";
		w->writeElement(L"effect", false, L"id", e.c_str(), L"name", e.c_str());
		w->writeLineBreak();
		open(L"profile_COMMON");
		w->writeElement(L"technique", false, L"sid", L"common");
		w->writeLineBreak();
		open(L"blinn");
		IMeshBuffer* b = mesh->getMeshBuffer(i);
		io::IAttributes* attributes = b && VideoDriver ? VideoDriver->createAttributesFromMaterial(b->getMaterial()) : nullptr;
		for (s32 k = 0; attributes && k < attributes->getAttributeCount(); ++k)
		{
			const core::stringc name = attributes->getAttributeName(k);
			const core::stringc text = attributes->getAttributeAsString(k);
			if (name == "Emissive")
				writeColor(L"emission", text.c_str());
			else if (name == "Ambient")
				writeColor(L"ambient", text.c_str());
			else if (name == "Diffuse")
				writeColor(L"diffuse", text.c_str());
			else if (name == "Specular")
				writeColor(L"specular", text.c_str());
			else if (name == "Shininess")
			{
				open(L"shininess");
				open(L"float");
				w->writeText(core::stringw(text.c_str()).c_str());
				close(L"float");
				close(L"shininess");
			}
		}
		if (attributes)
			attributes->drop();
		close(L"blinn");
		close(L"technique");
		close(L"profile_COMMON");
		close(L"effect");
	}
	close(L"library_effects");

	open(L"library_geometries");
	w->writeElement(L"geometry", false, L"id", L"mesh", L"name", L"mesh");
	w->writeLineBreak();
	open(L"mesh");

	u32 vertices = 0, vertices2 = 0;
	core::array<SBases> bases;
	for (u32 i = 0; i < buffers; ++i)
	{
		const IMeshBuffer* b = mesh->getMeshBuffer(i);
		SBases base;
		if (b && written(b))
		{
			base.Pos = base.Normal = base.TCoord = static_cast<s32>(vertices);
			vertices += b->getVertexCount();
			if (hasSecondTextureCoordinates(b->getVertexType()))
			{
				base.TCoord2 = static_cast<s32>(vertices2);
				vertices2 += b->getVertexCount();
			}
		}
		bases.push_back(base);
	}

	enum Kind
	{
		POS,
		TCOORD,
		NORMAL,
		TCOORD2
	};
	auto source = [&](const wchar_t* id, Kind kind, u32 count, u32 stride) {
		const core::stringw array = core::stringw(id) + L"-array";
		w->writeElement(L"source", false, L"id", id);
		w->writeLineBreak();
		const core::stringw values = number(count * stride);
		w->writeElement(L"float_array", false, L"id", array.c_str(), L"count", values.c_str());
		w->writeLineBreak();
		for (u32 i = 0; i < buffers; ++i)
		{
			const IMeshBuffer* b = mesh->getMeshBuffer(i);
			if (!b || !written(b) || (kind == TCOORD2 && !hasSecondTextureCoordinates(b->getVertexType())))
				continue;
			for (u32 v = 0; v < b->getVertexCount(); ++v)
			{
				const video::S3DVertex& vx = vertexAt(b, v);
				core::stringw line;
				switch (kind)
				{
				case POS:
					appendFloat(line, vx.Pos.X);
					line += L" ";
					appendFloat(line, vx.Pos.Y);
					line += L" ";
					appendFloat(line, vx.Pos.Z);
					break;
				case NORMAL:
					appendFloat(line, vx.Normal.X);
					line += L" ";
					appendFloat(line, vx.Normal.Y);
					line += L" ";
					appendFloat(line, vx.Normal.Z);
					break;
				case TCOORD:
					appendFloat(line, vx.TCoords.X);
					line += L" ";
					appendFloat(line, vx.TCoords.Y);
					break;
				case TCOORD2:
				{
					const video::S3DVertex2TCoords& v2 = static_cast<const video::S3DVertex2TCoords&>(vx);
					appendFloat(line, v2.TCoords2.X);
					line += L" ";
					appendFloat(line, v2.TCoords2.Y);
					break;
				}
				}
				w->writeText(line.c_str());
				w->writeLineBreak();
			}
		}
		close(L"float_array");
		open(L"technique_common");
		const core::stringw from = core::stringw(L"#") + array;
		const core::stringw n = number(count);
		const core::stringw s = number(stride);
		w->writeElement(L"accessor", false, L"source", from.c_str(), L"count", n.c_str(), L"stride", s.c_str());
		w->writeLineBreak();
		const wchar_t* xyz[3] = {L"X", L"Y", L"Z"};
		const wchar_t* uv[2] = {L"U", L"V"};
		for (u32 k = 0; k < stride; ++k)
		{
			const wchar_t* name = stride == 3 ? xyz[k] : uv[k];
			if (kind == POS)
				w->writeElement(L"param", true, L"name", name, L"type", L"float");
			else
				w->writeElement(L"param", true, L"name", name, L"type", L"float", L"flow", L"OUT");
			w->writeLineBreak();
		}
		close(L"accessor");
		close(L"technique_common");
		close(L"source");
	};
	source(L"mesh-Pos", POS, vertices, 3);
	source(L"mesh-TexCoord0", TCOORD, vertices, 2);
	source(L"mesh-Normal", NORMAL, vertices, 3);
	if (vertices2)
		source(L"mesh-TexCoord1", TCOORD2, vertices2, 2);

	w->writeElement(L"vertices", false, L"id", L"mesh-Vtx");
	w->writeLineBreak();
	w->writeElement(L"input", true, L"semantic", L"POSITION", L"source", L"#mesh-Pos");
	w->writeLineBreak();
	close(L"vertices");

	for (u32 i = 0; i < buffers; ++i)
	{
		const IMeshBuffer* b = mesh->getMeshBuffer(i);
		if (!b || !written(b))
			continue;
		const bool two = hasSecondTextureCoordinates(b->getVertexType());
		const u32 triangles = b->getIndexCount() / 3;
		const core::stringw count = number(triangles);
		const core::stringw material = core::stringw(L"#mat") + number(i);
		w->writeElement(L"triangles", false, L"count", count.c_str(), L"material", material.c_str());
		w->writeLineBreak();
		w->writeElement(L"input", true, L"semantic", L"VERTEX", L"source", L"#mesh-Vtx", L"idx", L"0");
		w->writeLineBreak();
		w->writeElement(L"input", true, L"semantic", L"TEXCOORD", L"source", L"#mesh-TexCoord0", L"idx", L"1");
		w->writeLineBreak();
		w->writeElement(L"input", true, L"semantic", L"NORMAL", L"source", L"#mesh-Normal", L"idx", L"2");
		w->writeLineBreak();
		if (two)
		{
			w->writeElement(L"input", true, L"semantic", L"TEXCOORD", L"source", L"#mesh-TexCoord1", L"idx", L"3");
			w->writeLineBreak();
		}
		w->writeElement(L"p", false);
		const u16* indices = b->getIndices();
		const SBases& base = bases[i];
		for (u32 t = 0; indices && t < triangles; ++t)
		{
			core::stringw text;
			for (u32 k = 0; k < 3; ++k)
			{
				const u32 index = indices[3 * t + k];
				for (s32 first : {base.Pos, base.TCoord, base.Normal})
				{
					text += number(index + static_cast<u32>(first));
					text += L" ";
				}
				if (two)
				{
					text += number(index + static_cast<u32>(base.TCoord2));
					text += L" ";
				}
			}
			w->writeText(text.c_str());
		}
		close(L"p");
		close(L"triangles");
	}
	close(L"mesh");
	close(L"geometry");
	close(L"library_geometries");
	w->writeClosingTag(L"COLLADA");
}

} // namespace scene
} // namespace ruv
