#include "engine/ps/CPSQuadMeshBuffer.h"

#include "engine/video/SMaterial.h"

#include <cstring>

namespace ruv
{
namespace ps
{

namespace
{

// What a quad without material shows: white.
video::SMaterial& defaultMaterial()
{
	static video::SMaterial material;
	material.setDiffuseColor(video::SColor(0xFFFFFFFFu));
	return material;
}

} // namespace

CPSQuadMeshBuffer::CPSQuadMeshBuffer() : Material(nullptr), Box(-1, -1, -1, 1, 1, 1), Spare(0, 0, 0)
{
	std::memset(&Vertices, 0, sizeof(Vertices));
	std::memset(ColorSlot, 0, sizeof(ColorSlot));
	TexCoords[0].set(0, 0);
	TexCoords[1].set(0, 1);
	TexCoords[2].set(1, 1);
	TexCoords[3].set(1, 0);
	for (u32 i = 0; i < 3; ++i)
	{
		Vertices.PositionScale[i] = 1.f;
		Vertices.TexCoord[0].Scale[i] = Vertices.TexCoord[1].Scale[i] = 1.f;
	}
	Vertices.Position = {video::ECT_FLOAT, &Spare, 12};
	Vertices.Normal = {video::ECT_FLOAT, &Spare, 12};
	Vertices.TexCoord[0].Type = video::ECT_FLOAT;
	Vertices.TexCoord[0].Data = TexCoords;
	Vertices.TexCoord[0].Stride = 8;
	Vertices.TexCoord[1].Type = video::ECT_FLOAT;
	Vertices.TexCoord[1].Stride = 8;
	Vertices.Color0 = {video::ECT_UNSIGNED_BYTE, ColorSlot, 4};
	Vertices.Color1 = {video::ECT_UNSIGNED_BYTE, nullptr, 4};
	const u16 indices[6] = {0, 1, 2, 0, 2, 3};
	for (u16 i : indices)
		Indices.push_back(i);
}

video::SMaterial& CPSQuadMeshBuffer::getMaterial() { return Material ? *Material : defaultMaterial(); }

const video::SMaterial& CPSQuadMeshBuffer::getMaterial() const { return Material ? *Material : defaultMaterial(); }

} // namespace ps
} // namespace ruv
