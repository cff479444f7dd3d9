#ifndef KV_TESTS_ABCWRITER_H_INCLUDED
#define KV_TESTS_ABCWRITER_H_INCLUDED

// A writer of ActionScript 3 byte-code files (the body of a DoABC tag) for
// the player's tests, fuzz seeds and benchmarks: every pool, method records
// with options and parameter names, metadata, instances, classes, scripts and
// method bodies with exceptions and traits. Fields hold what the file holds;
// counts are the lists' sizes unless overridden.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace kvtest
{

//! A variable-length integer, low seven bits first (up to five bytes).
std::string abcU30(uint32_t v);

struct AbcTrait
{
	int name = 0;
	int kind = 0;
	int attr = 0;
	int slot_id = 0;
	//! Type name of slots and constants; method, class or function index otherwise.
	int index = 0;
	int vindex = 0;
	int vkind = 0;
	std::vector<int> metadata;
};

struct AbcMethod
{
	std::vector<int> param_types;
	int return_type = 0;
	int name = 0;
	int flags = 0;
	//! (value index, kind) pairs, written when flags has 0x08.
	std::vector<std::pair<int, int> > options;
	//! Written when flags has 0x80: one string index per parameter.
	std::vector<int> param_names;
};

struct AbcMetadata
{
	int name = 0;
	std::vector<std::pair<int, int> > items;
};

struct AbcInstance
{
	int name = 0;
	int super_name = 0;
	int flags = 0;
	//! Written when flags has 0x08.
	int protected_ns = 0;
	std::vector<int> interfaces;
	int iinit = 0;
	std::vector<AbcTrait> traits;
};

//! A class record, or a script record (init is the initialiser either way).
struct AbcClass
{
	int init = 0;
	std::vector<AbcTrait> traits;
};

struct AbcException
{
	int from = 0, to = 0, target = 0, exc_type = 0, var_name = 0;
};

struct AbcBody
{
	int method = 0;
	int max_stack = 2;
	int local_count = 1;
	int init_scope_depth = 0;
	int max_scope_depth = 2;
	std::string code;
	//! The code length as written, when >= 0 (else the code's size).
	int64_t code_length_override = -1;
	std::vector<AbcException> exceptions;
	std::vector<AbcTrait> traits;
};

struct AbcMultiname
{
	int kind = 0x07;
	int ns = 0;
	int ns_set = 0;
	int name = 0;
};

//! A whole file. Pools list their entries from 1 (entry 0 is implicit); an
//! empty pool is written with count 0. Classes pair with instances: missing
//! class records are written empty.
struct AbcFile
{
	int minor = 16;
	int major = 46;
	std::vector<uint32_t> ints;
	std::vector<uint32_t> uints;
	std::vector<double> doubles;
	std::vector<std::string> strings;
	std::vector<std::pair<int, int> > namespaces; // (kind, string index)
	std::vector<std::vector<int> > ns_sets;
	std::vector<AbcMultiname> multinames;
	std::vector<AbcMethod> methods;
	std::vector<AbcMetadata> metadata;
	std::vector<AbcInstance> instances;
	std::vector<AbcClass> classes;
	std::vector<AbcClass> scripts;
	std::vector<AbcBody> bodies;

	//! Adds a string and a QName multiname naming it; answers the multiname index.
	int name(const std::string& s);
	//! Adds a method of no parameters with a body of that code; answers its index.
	int method(const std::string& code, int local_count = 1);

	std::string bytes() const;
};

//! ActionScript 3 instructions: an opcode and its operands as variable-length
//! integers (pushbyte's one byte through abcPushByte).
std::string abcOp(int opcode, std::initializer_list<uint32_t> operands = {});
std::string abcPushByte(int value);

} // namespace kvtest

#endif
