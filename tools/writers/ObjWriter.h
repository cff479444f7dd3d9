#ifndef KV_TESTS_OBJWRITER_H_INCLUDED
#define KV_TESTS_OBJWRITER_H_INCLUDED

// Wavefront OBJ meshes and MTL material libraries, written statement by statement,
// for tests, fuzz seeds and benchmarks.

#include <string>
#include <vector>

namespace kvtest
{

//! An OBJ text; each call appends one line.
class ObjWriter
{
public:
	ObjWriter& v(float x, float y, float z);
	ObjWriter& vn(float x, float y, float z);
	ObjWriter& vt(float u, float v);
	//! A face of corner words as written ("1/2/3", "4//5", "-1").
	ObjWriter& f(const std::vector<std::string>& corners);
	ObjWriter& g(const std::string& name);
	ObjWriter& usemtl(const std::string& name);
	ObjWriter& mtllib(const std::string& file);
	ObjWriter& s(const std::string& group);
	ObjWriter& o(const std::string& name);
	ObjWriter& comment(const std::string& text);
	//! Any line as it stands.
	ObjWriter& line(const std::string& text);
	const std::string& text() const { return Text; }

private:
	std::string Text;
};

//! An MTL text; each call appends one statement.
class MtlWriter
{
public:
	MtlWriter& newmtl(const std::string& name);
	//! Ka, Kd, Ks, Ke and Tf with three values.
	MtlWriter& color(const std::string& keyword, float r, float g, float b);
	//! Ns, Ni, d and illum with one value.
	MtlWriter& value(const std::string& keyword, float v);
	//! A texture statement: keyword (map_Kd, map_bump, bump, map_d, map_refl...), its options
	//! as written ("-clamp on", "-bm 2") and the file name.
	MtlWriter& map(const std::string& keyword, const std::string& options, const std::string& file);
	MtlWriter& line(const std::string& text);
	const std::string& text() const { return Text; }

private:
	std::string Text;
};

} // namespace kvtest

#endif
