#include "engine/loaders/CSTLMeshFileLoader.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/fast_atof.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"

#include <cstring>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

bool isSeparator(c8 c)
{
	return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}

bool tokenIs(const c8* token, u32 length, const c8* expected)
{
	const size_t n = std::strlen(expected);
	return length == n && std::memcmp(token, expected, n) == 0;
}

//! Reads the next token and tells whether it is the keyword expected.
bool nextIs(CSTLMeshFileLoader::TextCursor& cursor, const c8* expected)
{
	u32 length;
	const c8* token = CSTLMeshFileLoader::getNextToken(cursor, length);
	return tokenIs(token, length, expected);
}

//! Appends one facet; a facet that would take the buffer past what 16-bit indices
//! address goes on in a fresh buffer of the same mesh.
void addFacet(SMesh* mesh, SMeshBuffer*& buffer, const core::vector3df& normal, const core::vector3df* corners,
	video::SColor color)
{
	if (buffer->Vertices.size() + 3 > 65536)
	{
		buffer->recalculateBoundingBox();
		SMeshBuffer* next = new (EMH_DEFAULT) SMeshBuffer();
		mesh->addMeshBuffer(next);
		next->drop();
		buffer = next;
	}
	const u32 n = buffer->Vertices.size();
	for (u32 k = 0; k < 3; ++k)
		buffer->Vertices.push_back(video::S3DVertex(corners[k], normal, color, core::vector2df(0.f, 0.f)));
	buffer->Indices.push_back((u16)n);
	buffer->Indices.push_back((u16)(n + 1));
	buffer->Indices.push_back((u16)(n + 2));
}

//! The 5-bit channel widened to 8 bits: 0 stays 0, 31 becomes 255.
u32 widen5(u32 v)
{
	return (v << 3) | (v >> 2);
}

} // namespace

bool CSTLMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".stl");
}

void CSTLMeshFileLoader::goNextWord(TextCursor& cursor)
{
	while (cursor.Pos != cursor.End && isSeparator(*cursor.Pos))
		++cursor.Pos;
}

void CSTLMeshFileLoader::goNextLine(TextCursor& cursor)
{
	while (cursor.Pos != cursor.End)
	{
		const c8 c = *cursor.Pos++;
		if (c == '\n' || c == '\r')
			break;
	}
}

const c8* CSTLMeshFileLoader::getNextToken(TextCursor& cursor, u32& length)
{
	goNextWord(cursor);
	const c8* start = cursor.Pos;
	while (cursor.Pos != cursor.End && !isSeparator(*cursor.Pos))
		++cursor.Pos;
	// the separator stays: a file that ends in one after its last facet reads one more, empty token
	length = (u32)(cursor.Pos - start);
	return start;
}

void CSTLMeshFileLoader::getNextVector(TextCursor& cursor, core::vector3df& vec)
{
	f32* out[3] = {&vec.X, &vec.Y, &vec.Z};
	for (f32* v : out)
	{
		u32 length;
		const c8* token = getNextToken(cursor, length);
		// a copy, so that the number reader stops at the token's end; other writers put
		// exponents as "E+01", which the number reader would cut to the mantissa
		c8 number[64];
		u32 n = 0;
		for (u32 i = 0; i < length && n + 1 < sizeof(number); ++i)
		{
			const c8 c = token[i] == 'E' ? 'e' : token[i];
			if (c == '+' && n && number[n - 1] == 'e')
				continue;
			number[n++] = c;
		}
		number[n] = 0;
		*v = core::fast_atof(number);
	}
}

IAnimatedMesh* CSTLMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	const long size = file->getSize();
	if (size <= 5)
		return nullptr;
	// the file is read whole, so no scan can go past what is really there
	const core::CheckedSize bytes(size, limits::MaxMeshFileBytes);
	if (!bytes.ok())
		return nullptr;
	std::vector<c8> data((size_t)bytes.value());
	if (!file->seek(0) || file->read(data.data(), (u32)data.size()) != (s32)data.size())
		return nullptr;

	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
	mesh->addMeshBuffer(buffer);
	buffer->drop();

	bool failed = false;
	core::vector3df normal;
	core::vector3df corners[3];
	if (std::memcmp(data.data(), "solid", 5) == 0)
	{
		TextCursor cursor = {data.data() + 5, data.data() + data.size()};
		goNextLine(cursor);
		const video::SColor white(255, 255, 255, 255);
		while (cursor.Pos != cursor.End)
		{
			u32 length;
			const c8* token = getNextToken(cursor, length);
			if (tokenIs(token, length, "endsolid"))
				break;
			if (!tokenIs(token, length, "facet"))
			{
				failed = true;
				break;
			}
			failed = !nextIs(cursor, "normal");
			getNextVector(cursor, normal);
			failed = failed || !nextIs(cursor, "outer") || !nextIs(cursor, "loop");
			for (core::vector3df& corner : corners)
			{
				failed = failed || !nextIs(cursor, "vertex");
				getNextVector(cursor, corner);
			}
			failed = failed || !nextIs(cursor, "endloop") || !nextIs(cursor, "endfacet");
			if (failed)
				break;
			addFacet(mesh, buffer, normal, corners, white);
		}
	}
	else
	{
		core::ByteReader in(data.data(), data.size());
		// the count is not trusted: records are read up to the end of the file
		in.seek(80);
		in.le32();
		if (in.ok())
		{
			while (in.left() > 0)
			{
				// a short last record reads its missing values as 0
				normal.X = in.f32();
				normal.Y = in.f32();
				normal.Z = in.f32();
				for (core::vector3df& corner : corners)
				{
					corner.X = in.f32();
					corner.Y = in.f32();
					corner.Z = in.f32();
				}
				const u16 attribute = in.le16();
				video::SColor color(255, 255, 255, 255);
				if (attribute & 0x8000)
					color.set(255, widen5((attribute >> 10) & 31), widen5((attribute >> 5) & 31), widen5(attribute & 31));
				addFacet(mesh, buffer, normal, corners, color);
			}
		}
	}

	if (failed)
	{
		mesh->drop();
		return nullptr;
	}
	// the boxes follow the positions, so that culling sees the real extent
	buffer->recalculateBoundingBox();
	mesh->recalculateBoundingBox();
	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->Type = EAMT_OBJ;
	result->addMesh(mesh);
	result->recalculateBoundingBox();
	mesh->drop();
	return result;
}

} // namespace scene
} // namespace ruv
