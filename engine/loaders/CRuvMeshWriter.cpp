#include "engine/loaders/CRuvMeshWriter.h"

#include "engine/io/IFileSystem.h"
#include "engine/io/IWriteFile.h"
#include "engine/loaders/MeshWriterTriangles.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/S3DVertex.h"
#include "engine/xml/IAttributes.h"
#include "engine/xml/IXMLWriter.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace ruv
{
namespace scene
{

namespace
{

//! The format's own namespace identifier.
const wchar_t* const RuvMeshNamespace = L"http://kelvara.example/ns/ruvmesh";

//! Widens the ASCII text the number formats produce.
core::stringw widen(const c8* text, u32 length)
{
	wchar_t wide[1024];
	if (length > 1023)
		length = 1023;
	for (u32 i = 0; i < length; ++i)
		wide[i] = (wchar_t)(u8)text[i];
	wide[length] = 0;
	return core::stringw(wide);
}

//! Appends ASCII text to a wide text.
void appendWide(std::wstring& out, const c8* text, u32 length)
{
	const size_t at = out.size();
	out.resize(at + length);
	for (u32 i = 0; i < length; ++i)
		out[at + i] = (wchar_t)(u8)text[i];
}

//! Appends "%0.6f" of each value, separated by single spaces; returns the new length.
u32 appendFloats(c8* out, u32 length, u32 capacity, const f32* values, u32 count)
{
	// to_chars with a precision prints as "%0.6f" does, without the format parsing
	for (u32 i = 0; i < count && length + 1 < capacity; ++i)
	{
		if (i)
			out[length++] = ' ';
		const std::to_chars_result r =
			std::to_chars(out + length, out + capacity - 1, (f64)values[i], std::chars_format::fixed, 6);
		if (r.ec != std::errc())
			break;
		length = (u32)(r.ptr - out);
	}
	out[length] = 0;
	return length;
}

//! One vertex line: position, normal, colour, texture coordinate, then the type's extras.
u32 formatVertex(const video::S3DVertex& v, const f32* extra, u32 extraCount, c8* out, u32 capacity)
{
	const f32 front[6] = {v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z};
	u32 length = appendFloats(out, 0, capacity, front, 6);
	const u32 argb = (v.Color.getAlpha() << 24) | (v.Color.getRed() << 16) | (v.Color.getGreen() << 8) |
		v.Color.getBlue();
	// " %08x ": eight lower-case hexadecimal digits between blanks
	if (length + 11 < capacity)
	{
		static const c8 digits[] = "0123456789abcdef";
		out[length++] = ' ';
		for (int shift = 28; shift >= 0; shift -= 4)
			out[length++] = digits[(argb >> shift) & 15];
		out[length++] = ' ';
		out[length] = 0;
	}
	const f32 tc[2] = {v.TCoords.X, v.TCoords.Y};
	length = appendFloats(out, length, capacity, tc, 2);
	if (extraCount && length + 1 < capacity)
	{
		out[length++] = ' ';
		out[length] = 0;
		length = appendFloats(out, length, capacity, extra, extraCount);
	}
	return length;
}

} // namespace

CRuvMeshWriter::CRuvMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fs)
	: FileSystem(fs), VideoDriver(driver), Writer(nullptr)
{
	if (FileSystem)
		FileSystem->grab();
	if (VideoDriver)
		VideoDriver->grab();
}

CRuvMeshWriter::~CRuvMeshWriter()
{
	if (FileSystem)
		FileSystem->drop();
	if (VideoDriver)
		VideoDriver->drop();
}

EMESH_WRITER_TYPE CRuvMeshWriter::getType() const
{
	return EMWT_RUV_MESH;
}

bool CRuvMeshWriter::writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags)
{
	(void)flags;
	// a null mesh has nothing to write and must not be reached into
	if (!file || !mesh)
		return false;
	Writer = FileSystem ? FileSystem->createXMLWriter(file) : nullptr;
	if (!Writer)
	{
		os::Printer::log("Could not write file", file->getFileName());
		return false;
	}
	os::Printer::log("Writing mesh", file->getFileName());

	Writer->writeXMLHeader();
	Writer->writeElement(L"mesh", false, L"xmlns", RuvMeshNamespace, L"version", L"1.0");
	Writer->writeLineBreak();

	core::stringw comment(L" This file contains a static mesh in the Vezirari Engine format with ");
	comment += core::stringw((s32)mesh->getMeshBufferCount());
	comment += L" materials.";
	Writer->writeComment(comment.c_str());
	Writer->writeLineBreak();

	writeBoundingBox(mesh->getBoundingBox());
	Writer->writeLineBreak();

	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		if (!buffer)
			continue;
		writeMeshBuffer(buffer);
	}

	Writer->writeClosingTag(L"mesh");
	// a short write anywhere in the document is a failed save, not a success
	const bool ok = !Writer->hasError();
	Writer->drop();
	Writer = nullptr;
	return ok;
}

void CRuvMeshWriter::writeBoundingBox(const core::aabbox3df& box)
{
	Writer->writeElement(L"boundingBox", true, L"minEdge", getVectorAsStringLine(box.minCorner).c_str(), L"maxEdge",
		getVectorAsStringLine(box.maxCorner).c_str());
}

void CRuvMeshWriter::writeMaterial(const video::SMaterial& material)
{
	io::IAttributes* attributes = VideoDriver ? VideoDriver->createAttributesFromMaterial(material) : nullptr;
	if (!attributes)
		return;
	attributes->write(Writer, false, L"material");
	attributes->drop();
}

void CRuvMeshWriter::writeMeshBuffer(const IMeshBuffer* buffer)
{
	core::array<u32> indices;
	const u32 largest = collectWritableTriangles(buffer, indices);
	// the format holds 16-bit indices: a buffer that needs more is passed over whole
	if (largest > 0xFFFF)
		return;

	Writer->writeElement(L"buffer", false);
	Writer->writeLineBreak();
	writeBoundingBox(buffer->getBoundingBox());
	Writer->writeLineBreak();
	writeMaterial(buffer->getMaterial());

	const video::E_VERTEX_TYPE type = buffer->getVertexType();
	const c8* typeName = (u32)type < 3 ? video::sBuiltInVertexTypeNames[type] : "";
	const u32 vertexCount = buffer->getVertexCount();
	Writer->writeElement(L"vertices", false, L"type", core::stringw(typeName).c_str(), L"vertexCount",
		core::stringw((s32)vertexCount).c_str());
	Writer->writeLineBreak();

	// the lines go out as one text per list, the same bytes as a text and a line
	// break each, without a write call for every field
	std::wstring block;
	c8 line[1024];
	const u8* data = static_cast<const u8*>(buffer->getVertices());
	const u32 pitch = video::getVertexPitchFromType(type);
	for (u32 i = 0; data && pitch && i < vertexCount; ++i)
	{
		const video::S3DVertex& v = *reinterpret_cast<const video::S3DVertex*>(data + (size_t)i * pitch);
		u32 length = 0;
		if (type == video::EVT_2TCOORDS)
		{
			const video::S3DVertex2TCoords& t = static_cast<const video::S3DVertex2TCoords&>(v);
			const f32 extra[2] = {t.TCoords2.X, t.TCoords2.Y};
			length = formatVertex(v, extra, 2, line, sizeof(line));
		}
		else if (type == video::EVT_TANGENTS)
		{
			const video::S3DVertexTangents& t = static_cast<const video::S3DVertexTangents&>(v);
			const f32 extra[6] = {t.Tangent.X, t.Tangent.Y, t.Tangent.Z, t.Binormal.X, t.Binormal.Y, t.Binormal.Z};
			length = formatVertex(v, extra, 6, line, sizeof(line));
		}
		else
			length = formatVertex(v, nullptr, 0, line, sizeof(line));
		appendWide(block, line, length);
		block += L'\n';
	}
	if (!block.empty())
		Writer->writeText(block.c_str());
	Writer->writeClosingTag(L"vertices");
	Writer->writeLineBreak();

	const s32 indexCount = (s32)indices.size();
	Writer->writeElement(L"indices", false, L"indexCount", core::stringw(indexCount).c_str());
	Writer->writeLineBreak();
	block.clear();
	for (s32 i = 0; i < indexCount; ++i)
	{
		const std::to_chars_result r = std::to_chars(line, line + sizeof(line), indices[(u32)i]);
		appendWide(block, line, (u32)(r.ptr - line));
		block += i % 25 == 24 ? L'\n' : L' ';
	}
	if (indexCount == 0)
		Writer->writeLineBreak();
	else
	{
		if ((indexCount - 1) % 25 != 24)
			block += L'\n';
		Writer->writeText(block.c_str());
	}
	Writer->writeClosingTag(L"indices");
	Writer->writeLineBreak();
	Writer->writeClosingTag(L"buffer");
	Writer->writeLineBreak();
}

core::stringw CRuvMeshWriter::getVectorAsStringLine(const core::vector3df& v)
{
	c8 text[255 * 3];
	const f32 values[3] = {v.X, v.Y, v.Z};
	const u32 length = appendFloats(text, 0, sizeof(text), values, 3);
	return widen(text, length);
}

core::stringw CRuvMeshWriter::getVectorAsStringLine(const core::vector2df& v)
{
	c8 text[255 * 2];
	const f32 values[2] = {v.X, v.Y};
	const u32 length = appendFloats(text, 0, sizeof(text), values, 2);
	return widen(text, length);
}

} // namespace scene
} // namespace ruv
