#include "tools/writers/MeshFileWriters/XWriter.h"

#include <cstdio>
#include <cstring>

namespace kvtest
{

std::string xBinWord(uint16_t v)
{
	return std::string{(char)(v & 0xFF), (char)(v >> 8)};
}

std::string xBinDWord(uint32_t v)
{
	return xBinWord((uint16_t)v) + xBinWord((uint16_t)(v >> 16));
}

std::string xBinName(const std::string& name)
{
	return xBinWord(1) + xBinDWord((uint32_t)name.size()) + name;
}

std::string xBinIntList(const std::vector<uint32_t>& values)
{
	std::string s = xBinWord(6) + xBinDWord((uint32_t)values.size());
	for (uint32_t v : values)
		s += xBinDWord(v);
	return s;
}

std::string xBinFloatList(const std::vector<float>& values, int floatBits)
{
	std::string s = xBinWord(7) + xBinDWord((uint32_t)values.size());
	for (float f : values)
	{
		if (floatBits == 64)
		{
			const double d = f;
			char b[8];
			std::memcpy(b, &d, 8);
			s.append(b, 8);
		}
		else
		{
			char b[4];
			std::memcpy(b, &f, 4);
			s.append(b, 4);
		}
	}
	return s;
}

std::string xTextHeader()
{
	return "xof 0303txt 0032\n";
}

namespace
{

//! Writes the same structure as text or as binary tokens. In text every number is
//! followed by ';', which the reader's number scan passes over; semis() writes the
//! separators that the reader checks.
class XOut
{
public:
	XOut(bool binary, int floatBits) : Binary(binary), FloatBits(floatBits) {}

	void name(const std::string& n)
	{
		if (Binary)
			S += xBinName(n);
		else
			S += n + " ";
	}
	void open()
	{
		if (Binary)
			S += xBinWord(10);
		else
			S += "{\n";
	}
	void close()
	{
		if (Binary)
			S += xBinWord(11);
		else
			S += "}\n";
	}
	void str(const std::string& s)
	{
		if (Binary)
			S += xBinWord(2) + xBinDWord((uint32_t)s.size()) + s + xBinWord(20);
		else
			S += "\"" + s + "\";\n";
	}
	void ints(const std::vector<uint32_t>& v)
	{
		if (Binary)
			S += xBinIntList(v);
		else
			for (uint32_t x : v)
				S += std::to_string(x) + ";";
	}
	void floats(const std::vector<float>& v)
	{
		if (Binary)
			S += xBinFloatList(v, FloatBits);
		else
			for (float f : v)
			{
				char b[32];
				std::snprintf(b, sizeof b, "%.9g;", f);
				S += b;
			}
	}
	void semis(int n)
	{
		if (!Binary)
			S += std::string((size_t)n, ';') + "\n";
	}
	void sep()
	{
		if (!Binary)
			S += ",";
	}
	void comment(const std::string& text)
	{
		if (!Binary)
			S += text + "\n";
	}

	bool Binary;
	int FloatBits;
	std::string S;
};

void writeMaterial(XOut& o, const XMaterial& m, bool named)
{
	o.name("Material");
	if (named && !m.name.empty())
		o.name(m.name);
	o.open();
	o.floats({m.face[0], m.face[1], m.face[2], m.face[3]});
	o.semis(1);
	o.floats({m.power});
	o.floats({m.specular[0], m.specular[1], m.specular[2]});
	o.semis(1);
	o.floats({m.emissive[0], m.emissive[1], m.emissive[2]});
	o.semis(1);
	for (const std::string& t : m.textures)
	{
		o.name(m.lowerCaseTexture ? "texturefilename" : "TextureFilename");
		o.open();
		o.str(t);
		o.close();
	}
	o.close();
}

//! Faces as count and corners, each list ended by its semicolons.
void writeFaces(XOut& o, const std::vector<std::vector<uint32_t>>& faces)
{
	std::vector<uint32_t> all{(uint32_t)faces.size()};
	if (o.Binary)
	{
		for (const auto& f : faces)
		{
			all.push_back((uint32_t)f.size());
			all.insert(all.end(), f.begin(), f.end());
		}
		o.ints(all);
		return;
	}
	o.ints(all);
	for (size_t i = 0; i < faces.size(); ++i)
	{
		std::vector<uint32_t> face{(uint32_t)faces[i].size()};
		face.insert(face.end(), faces[i].begin(), faces[i].end());
		o.ints(face);
		if (i + 1 < faces.size())
			o.sep();
	}
	o.semis(1);
}

void writeVectors3(XOut& o, const std::vector<std::array<float, 3>>& v)
{
	o.ints({(uint32_t)v.size()});
	std::vector<float> all;
	for (const auto& p : v)
		all.insert(all.end(), p.begin(), p.end());
	o.floats(all);
	o.semis(1);
}

void writeMesh(XOut& o, const XMesh& m)
{
	o.name("Mesh");
	if (!m.name.empty())
		o.name(m.name);
	o.open();
	writeVectors3(o, m.vertices);
	writeFaces(o, m.faces);
	if (m.hasNormals)
	{
		o.name("MeshNormals");
		o.open();
		writeVectors3(o, m.normals);
		writeFaces(o, m.normalFaces);
		o.close();
	}
	if (!m.uvs.empty())
	{
		o.name("MeshTextureCoords");
		o.open();
		o.ints({(uint32_t)m.uvs.size()});
		std::vector<float> all;
		for (const auto& uv : m.uvs)
			all.insert(all.end(), uv.begin(), uv.end());
		o.floats(all);
		o.semis(1);
		o.close();
	}
	if (!m.colours.empty())
	{
		o.name("MeshVertexColors");
		o.open();
		o.ints({(uint32_t)m.colours.size()});
		for (size_t i = 0; i < m.colours.size(); ++i)
		{
			o.ints({m.colours[i].first});
			const auto& c = m.colours[i].second;
			o.floats({c[0], c[1], c[2], c[3]});
			o.semis(1);
			if (i + 1 < m.colours.size())
				o.sep();
		}
		o.semis(1);
		o.close();
	}
	if (m.hasMaterialList)
	{
		o.name("MeshMaterialList");
		o.open();
		const uint32_t count = m.materialCount >= 0 ? (uint32_t)m.materialCount
													: (uint32_t)(m.materials.size() + m.materialRefs.size());
		std::vector<uint32_t> head{count, (uint32_t)m.faceMaterials.size()};
		head.insert(head.end(), m.faceMaterials.begin(), m.faceMaterials.end());
		o.ints(head);
		o.semis(1);
		for (const XMaterial& mat : m.materials)
			writeMaterial(o, mat, true);
		for (const std::string& ref : m.materialRefs)
		{
			o.open();
			o.name(ref);
			o.close();
		}
		o.close();
	}
	if (m.skinHeader)
	{
		o.name("XSkinMeshHeader");
		o.open();
		o.ints({2, 4, (uint32_t)m.skins.size()});
		o.close();
	}
	for (const XSkin& s : m.skins)
	{
		o.name("SkinWeights");
		o.open();
		o.str(s.frame);
		std::vector<uint32_t> ints{(uint32_t)s.vertices.size()};
		ints.insert(ints.end(), s.vertices.begin(), s.vertices.end());
		o.ints(ints);
		std::vector<float> floats(s.weights);
		floats.insert(floats.end(), s.offset.begin(), s.offset.end());
		o.floats(floats);
		o.semis(1);
		o.close();
	}
	o.close();
}

void writeFrame(XOut& o, const XFrame& f)
{
	o.name("Frame");
	if (!f.name.empty())
		o.name(f.name);
	o.open();
	if (f.hasMatrix)
	{
		o.name("FrameTransformMatrix");
		o.open();
		o.floats(std::vector<float>(f.matrix.begin(), f.matrix.end()));
		o.semis(1);
		o.close();
	}
	for (const XMesh& m : f.meshes)
		writeMesh(o, m);
	for (const XFrame& c : f.children)
		writeFrame(o, c);
	o.close();
}

void writeAnimation(XOut& o, const XAnimation& a)
{
	o.name("Animation");
	o.open();
	if (!a.frame.empty())
	{
		o.open();
		o.name(a.frame);
		o.close();
	}
	if (a.options)
	{
		o.name("AnimationOptions");
		o.open();
		o.ints({1, 0});
		o.close();
	}
	for (const XAnimationKey& k : a.keys)
	{
		o.name("AnimationKey");
		o.open();
		o.ints({k.type, (uint32_t)k.keys.size()});
		for (size_t i = 0; i < k.keys.size(); ++i)
		{
			o.ints({k.keys[i].time, (uint32_t)k.keys[i].values.size()});
			o.floats(k.keys[i].values);
			o.semis(k.type >= 3 ? 1 : 1);
			if (i + 1 < k.keys.size())
				o.sep();
		}
		o.semis(1);
		o.close();
	}
	o.close();
}

void writeTemplates(XOut& o)
{
	static const char* const names[] = {"Mesh", "Frame", "MeshMaterialList"};
	for (const char* n : names)
	{
		if (o.Binary)
		{
			o.S += xBinWord(31);
			o.name(n);
			o.open();
			o.S += xBinWord(5) + std::string(16, '\x11');
			o.S += xBinWord(41) + xBinName("nCount") + xBinWord(20);
			o.S += xBinWord(14) + xBinWord(18) + xBinWord(18) + xBinWord(18) + xBinWord(15);
			o.close();
		}
		else
			o.S += std::string("template ") + n +
				" {\n <3D82AB44-62DA-11CF-AB39-0020AF71E433>\n DWORD nCount;\n array Vector v[nCount];\n [...]\n}\n";
	}
}

std::string write(const XModel& model, bool binary, int floatBits)
{
	XOut o(binary, floatBits);
	o.S = binary ? (floatBits == 64 ? "xof 0303bin 0064" : "xof 0303bin 0032") : xTextHeader();
	if (model.templates)
		writeTemplates(o);
	if (model.comments)
		o.comment("// written for the tests\n# a second kind of comment");
	for (const XMaterial& m : model.materials)
		writeMaterial(o, m, true);
	for (const XFrame& f : model.frames)
		writeFrame(o, f);
	for (const XMesh& m : model.meshes)
		writeMesh(o, m);
	for (const auto& set : model.animationSets)
	{
		o.name("AnimationSet");
		o.name("set");
		o.open();
		for (const XAnimation& a : set)
			writeAnimation(o, a);
		o.close();
	}
	return o.S;
}

} // namespace

std::string writeXText(const XModel& model)
{
	return write(model, false, 32);
}

std::string writeXBinary(const XModel& model, int floatBits)
{
	return write(model, true, floatBits);
}

} // namespace kvtest
