#ifndef VQSWF_SCRIPT_ABC_DEF_H_INCLUDED
#define VQSWF_SCRIPT_ABC_DEF_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"

#include <cstdint>

namespace vqswf
{

class stream;
class player;
class movie_definition_sub;
class as_function;
class as_3_function;
class abc_def;

//! One variable-length integer of byte code, low seven bits first; answers
//! the bytes it took (1 to 5). A five-byte value with bit 31 set is negative.
int read_vu30(int& value, const uint8_t* p);
//! The same inside [p, end): 0 and value 0 when the integer does not end there.
int read_vu30(int& value, const uint8_t* p, const uint8_t* end);

struct namespac
{
	int m_kind = 0;
	int m_name = 0;
};

struct multiname
{
	int m_kind = 0;
	int m_ns = 0;
	int m_ns_set = 0;
	int m_name = 0;
};

//! The default value of an optional parameter.
struct option_detail
{
	int m_value = 0;
	uint8_t m_kind = 0;
};

//! A named slot, constant, method, accessor, class or function of a class,
//! script or method body.
class traits_info : public ref_counted
{
public:
	enum kind
	{
		SLOT = 0,
		METHOD = 1,
		GETTER = 2,
		SETTER = 3,
		CLASS = 4,
		FUNCTION = 5,
		CONST = 6
	};

	void read(stream* in, abc_def* abc);

	int m_name = 0;
	uint8_t m_kind = SLOT;
	uint8_t m_attr = 0;
	int m_slot_id = 0;
	int m_index = 0;
	int m_vindex = 0;
	uint8_t m_vkind = 0;
	array<int> m_metadata;
};

class except_info : public ref_counted
{
public:
	void read(stream* in, abc_def* abc);

	int m_from = 0;
	int m_to = 0;
	int m_target = 0;
	int m_exc_type = 0;
	int m_var_name = 0;
};

class metadata_info : public ref_counted
{
public:
	void read(stream* in, abc_def* abc);
};

class instance_info : public ref_counted
{
public:
	void read(stream* in, abc_def* abc);

	int m_name = 0;
	int m_super_name = 0;
	uint8_t m_flags = 0;
	int m_protected_ns = 0;
	array<int> m_interface;
	int m_iinit = 0;
	array<smart_ptr<traits_info> > m_trait;
};

class class_info : public ref_counted
{
public:
	void read(stream* in, abc_def* abc);

	int m_cinit = 0;
	array<smart_ptr<traits_info> > m_trait;
};

class script_info : public ref_counted
{
public:
	void read(stream* in, abc_def* abc);

	int m_init = 0;
	array<smart_ptr<traits_info> > m_trait;
};

//! An ActionScript 3 byte-code file of a DoABC tag: its constant pools, its
//! methods (one function each), metadata, classes and scripts.
class abc_def : public ref_counted
{
public:
	explicit abc_def(player* owner);
	~abc_def() override;

	//! Reads the rest of the current tag as one file. Reading stops where the
	//! tag ends: what was read whole stays, and lists grow only as their
	//! elements are read.
	void read(stream* in, movie_definition_sub* m);
	void read_cpool(stream* in);

	//! The constructor of the first class, whatever the name; null without
	//! classes or when its initialiser index names no method.
	as_function* get_class_constructor(const vq_string& class_name) const;
	instance_info* find_instance(const vq_string& class_name) const;

	// Checked lookups: indexes come from the file.
	//! The empty string for an index outside the pool.
	const vq_string& get_string(int index) const;
	//! Null outside the pool.
	const multiname* get_multiname(int index) const;
	const namespac* get_namespace(int index) const;
	//! The name a multiname gives (its string); empty when either index is bad.
	const vq_string& get_multiname_name(int index) const;
	as_3_function* get_method(int index) const;
	instance_info* get_instance(int index) const;

	//! A count of the file: zero, and 2^31 or more, mean no elements.
	static int read_count(stream* in);
	//! A list of traits, grown as each is read whole.
	static void read_traits(stream* in, abc_def* abc, array<smart_ptr<traits_info> >* traits);

	array<int32_t> m_integer;
	array<uint32_t> m_uinteger;
	array<double> m_double;
	array<vq_string> m_string;
	array<namespac> m_namespace;
	array<array<int> > m_ns_set;
	array<multiname> m_multiname;
	array<smart_ptr<as_3_function> > m_method;
	array<smart_ptr<metadata_info> > m_metadata;
	array<smart_ptr<instance_info> > m_instance;
	array<smart_ptr<class_info> > m_class;
	array<smart_ptr<script_info> > m_script;

private:
	void read_block(stream* in, player* owner);
};

} // namespace vqswf

#endif
