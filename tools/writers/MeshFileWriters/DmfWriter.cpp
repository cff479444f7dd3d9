#include "tools/writers/MeshFileWriters/DmfWriter.h"

#include <cstdio>

namespace kvtest
{

namespace
{

std::string num(float f)
{
	char b[32];
	std::snprintf(b, sizeof b, "%g", f);
	return b;
}

} // namespace

std::string writeDmf(const DmfMap& map)
{
	const std::string end = map.crlf ? ";\r\n" : ";\n";
	std::string s = "DeleD Map File" + end;
	s += "Version " + map.version + end;
	s += map.name + ";" + map.ambient + ";" + map.shadow + end;
	s += std::to_string(map.materials.size()) + end;
	for (size_t i = 0; i < map.materials.size(); ++i)
	{
		const DmfMaterialLine& m = map.materials[i];
		s += std::to_string(i) + ";material" + std::to_string(i) + ";0;" + std::to_string(m.layers) + ";0;" +
			std::to_string(m.textureKind) + "," + m.texture + "," + std::to_string(m.blend) + ";0;0";
		if (m.hasLightmap)
			s += ";" + std::to_string(m.lightmapKind) + "," + m.lightmap;
		s += end;
	}
	s += std::to_string(map.objects.size()) + end;
	for (const DmfObjectLines& o : map.objects)
	{
		s += o.name + ";1;" + (o.water ? "0" : "1") + ";0.5;1;2" + end;
		s += std::to_string(o.vertices.size()) + end;
		for (const auto& v : o.vertices)
			s += num(v[0]) + ";" + num(v[1]) + ";" + num(v[2]) + end;
		s += std::to_string(o.faces.size()) + end;
		for (const DmfFaceLine& f : o.faces)
		{
			s += (f.cornerCount.empty() ? std::to_string(f.corners.size()) : f.cornerCount) + ";" +
				std::to_string(f.material);
			for (int c : f.corners)
				s += ";" + std::to_string(c);
			for (size_t k = 0; k < f.corners.size(); ++k)
				s += ";" + num(k < f.uv.size() ? f.uv[k][0] : 0) + ";" + num(k < f.uv.size() ? f.uv[k][1] : 0);
			for (size_t k = 0; k < f.corners.size(); ++k)
				s += ";" + num(k < f.lm.size() ? f.lm[k][0] : 0) + ";" + num(k < f.lm.size() ? f.lm[k][1] : 0);
			s += end;
		}
	}
	s += std::to_string(map.lights.size()) + end;
	for (const DmfLightLine& l : map.lights)
	{
		s += std::string(l.on ? "1" : "0") + ";light;0;0;" + num(l.radius) + ";" + num(l.pos[0]) + ";" +
			num(l.pos[1]) + ";" + num(l.pos[2]) + ";0;0";
		for (int c : l.diffuse)
			s += ";" + std::to_string(c);
		for (int c : l.specular)
			s += ";" + std::to_string(c);
		s += std::string(";0;0;") + (l.dynamic ? "dynamic_1" : "static_1") + end;
	}
	return s;
}

DmfObjectLines dmfQuad(int material, const std::string& name)
{
	DmfObjectLines o;
	o.name = name;
	o.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
	DmfFaceLine f;
	f.material = material;
	f.corners = {0, 1, 2, 3};
	f.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	f.lm = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
	o.faces.push_back(f);
	return o;
}

} // namespace kvtest
