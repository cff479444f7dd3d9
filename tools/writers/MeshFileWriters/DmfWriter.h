#ifndef KV_TESTS_DMFWRITER_H_INCLUDED
#define KV_TESTS_DMFWRITER_H_INCLUDED

// DMF maps for tests, fuzz seeds and benchmarks: materials with texture files,
// colours and lightmaps, objects (water ones too), faces and lights, with CRLF or LF
// line ends. Every line ends in ';', so that an LF file reads like a CRLF one.

#include <array>
#include <string>
#include <vector>

namespace kvtest
{

struct DmfMaterialLine
{
	int layers = 1;
	//! 0 a file, 1 a colour (texture holds AARRGGBB).
	int textureKind = 0;
	std::string texture;
	int blend = 0;
	//! A ninth field "lightmapKind,lightmap".
	bool hasLightmap = false;
	int lightmapKind = 0;
	std::string lightmap;
};

struct DmfFaceLine
{
	int material = 0;
	std::vector<int> corners;
	std::vector<std::array<float, 2>> uv;
	std::vector<std::array<float, 2>> lm;
	//! Written in place of the corner count where set.
	std::string cornerCount;
};

struct DmfObjectLines
{
	std::string name = "object";
	bool water = false;
	std::vector<std::array<float, 3>> vertices;
	std::vector<DmfFaceLine> faces;
};

struct DmfLightLine
{
	bool on = true;
	bool dynamic = true;
	float radius = 10;
	std::array<float, 3> pos = {0, 0, 0};
	std::array<int, 3> diffuse = {255, 255, 255};
	std::array<int, 3> specular = {0, 0, 0};
};

struct DmfMap
{
	std::string version = "1.1";
	std::string name = "map";
	std::string ambient = "FF202020";
	std::string shadow = "0";
	std::vector<DmfMaterialLine> materials;
	std::vector<DmfObjectLines> objects;
	std::vector<DmfLightLine> lights;
	bool crlf = true;
};

std::string writeDmf(const DmfMap& map);

//! A unit quad (0,0,0)-(1,1,0) as one object with one four-corner face of the material.
DmfObjectLines dmfQuad(int material, const std::string& name = "quad");

} // namespace kvtest

#endif
