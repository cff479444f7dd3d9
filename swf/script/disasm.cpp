#include "swf/script/disasm.h"

#include "swf/base/hash.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/membuf.h"
#include "swf/script/abc_def.h"
#include "swf/script/as_3_function.h"

#include <cstdio>

namespace vqswf
{

namespace
{
const char* const kLengthExceeded = "<disasm error -- length exceeded>\n";

struct inst_info
{
	int m_action_id;
	const char* m_instruction;
	int m_arg_format;
};

// clang-format off
const inst_info s_instruction_table[] = {
	    {0x04, "next_frame", 0},
	    {0x05, "prev_frame", 0},
	    {0x06, "play", 0},
	    {0x07, "stop", 0},
	    {0x08, "toggle_qlty", 0},
	    {0x09, "stop_sounds", 0},
	    {0x0A, "add", 0},
	    {0x0B, "sub", 0},
	    {0x0C, "mul", 0},
	    {0x0D, "div", 0},
	    {0x0E, "equ", 0},
	    {0x0F, "lt", 0},
	    {0x10, "and", 0},
	    {0x11, "or", 0},
	    {0x12, "not", 0},
	    {0x13, "str_eq", 0},
	    {0x14, "str_len", 0},
	    {0x15, "substr", 0},
	    {0x17, "pop", 0},
	    {0x18, "floor", 0},
	    {0x1C, "get_var", 0},
	    {0x1D, "set_var", 0},
	    {0x20, "set_target_exp", 0},
	    {0x21, "str_cat", 0},
	    {0x22, "get_prop", 0},
	    {0x23, "set_prop", 0},
	    {0x24, "dup_sprite", 0},
	    {0x25, "rem_sprite", 0},
	    {0x26, "trace", 0},
	    {0x27, "start_drag", 0},
	    {0x28, "stop_drag", 0},
	    {0x29, "str_lt", 0},
	    {0x2B, "cast_object", 0},
	    {0x30, "random", 0},
	    {0x31, "mb_length", 0},
	    {0x32, "ord", 0},
	    {0x33, "chr", 0},
	    {0x34, "get_timer", 0},
	    {0x35, "substr_mb", 0},
	    {0x36, "ord_mb", 0},
	    {0x37, "chr_mb", 0},
	    {0x3A, "delete", 0},
	    {0x3B, "delete_all", 0},
	    {0x3C, "set_local", 0},
	    {0x3D, "call_func", 0},
	    {0x3E, "return", 0},
	    {0x3F, "mod", 0},
	    {0x40, "swfnew", 0},
	    {0x41, "decl_local", 0},
	    {0x42, "decl_array", 0},
	    {0x43, "decl_obj", 0},
	    {0x44, "type_of", 0},
	    {0x45, "get_target", 0},
	    {0x46, "enumerate", 0},
	    {0x47, "add_t", 0},
	    {0x48, "lt_t", 0},
	    {0x49, "eq_t", 0},
	    {0x4A, "number", 0},
	    {0x4B, "string", 0},
	    {0x4C, "dup", 0},
	    {0x4D, "swap", 0},
	    {0x4E, "get_member", 0},
	    {0x4F, "set_member", 0},
	    {0x50, "inc", 0},
	    {0x51, "dec", 0},
	    {0x52, "call_method", 0},
	    {0x53, "new_method", 0},
	    {0x54, "is_inst_of", 0},
	    {0x55, "enum_object", 0},
	    {0x60, "bit_and", 0},
	    {0x61, "bit_or", 0},
	    {0x62, "bit_xor", 0},
	    {0x63, "shl", 0},
	    {0x64, "asr", 0},
	    {0x65, "lsr", 0},
	    {0x66, "eq_strict", 0},
	    {0x67, "gt_t", 0},
	    {0x68, "gt_str", 0},
	    {0x69, "extends", 0},
	    {0x81, "goto_frame", 4},
	    {0x83, "get_url", 1},
	    {0x87, "store_register", 3},
	    {0x88, "decl_dict", 7},
	    {0x8A, "wait_for_frame", 2},
	    {0x8B, "set_target", 1},
	    {0x8C, "goto_frame_lbl", 1},
	    {0x8D, "wait_for_fr_exp", 2},
	    {0x8E, "function2", 8},
	    {0x94, "with", 4},
	    {0x96, "push_data", 6},
	    {0x99, "goto", 5},
	    {0x9A, "get_url2", 2},
	    {0x9B, "func", 2},
	    {0x9D, "branch_if_true", 5},
	    {0x9E, "call_frame", 2},
	    {0x9F, "goto_frame_exp", 2},
	    {0x00, "<end>", 0},
};
// clang-format on

struct avm2_entry
{
	int opcode;
	const char* name;
	int formats[5];
};

// clang-format off
const avm2_entry s_avm2_table[] = {
	    {0x03, "throw", {}},
	    {0x04, "getsuper", {1}},
	    {0x05, "setsuper", {1}},
	    {0x06, "dxns", {8}},
	    {0x07, "dxnslate", {}},
	    {0x08, "kill", {13}},
	    {0x09, "label", {}},
	    {0x0C, "ifnlt", {15}},
	    {0x0D, "ifnle", {15}},
	    {0x0E, "ifngt", {15}},
	    {0x0F, "ifnge", {15}},
	    {0x10, "jump", {15}},
	    {0x11, "iftrue", {15}},
	    {0x12, "iffalse", {15}},
	    {0x13, "ifeq", {15}},
	    {0x14, "ifne", {15}},
	    {0x15, "iflt", {15}},
	    {0x16, "ifle", {15}},
	    {0x17, "ifgt", {15}},
	    {0x18, "ifge", {15}},
	    {0x19, "ifstricteq", {15}},
	    {0x1A, "ifstrictne", {15}},
	    {0x1B, "lookupswitch", {16}},
	    {0x1C, "pushwith", {}},
	    {0x1D, "popscope", {}},
	    {0x1E, "nextname", {}},
	    {0x1F, "hasnext", {}},
	    {0x20, "pushnull", {}},
	    {0x21, "pushundefined", {}},
	    {0x23, "nextvalue", {}},
	    {0x24, "pushbyte", {3}},
	    {0x25, "pushshort", {4}},
	    {0x26, "pushtrue", {}},
	    {0x27, "pushfalse", {}},
	    {0x28, "pushnan", {}},
	    {0x29, "pop", {}},
	    {0x2A, "dup", {}},
	    {0x2B, "swap", {}},
	    {0x2C, "pushstring", {8}},
	    {0x2D, "pushint", {5}},
	    {0x2E, "pushuint", {6}},
	    {0x2F, "pushdouble", {7}},
	    {0x30, "pushscope", {}},
	    {0x31, "pushnamespace", {2}},
	    {0x32, "hasnext2", {13, 13}},
	    {0x40, "newfunction", {11}},
	    {0x41, "call", {9}},
	    {0x42, "construct", {9}},
	    {0x43, "callmethod", {4, 9}},
	    {0x44, "callstatic", {11, 9}},
	    {0x45, "callsuper", {1, 9}},
	    {0x46, "callproperty", {1, 9}},
	    {0x47, "returnvoid", {}},
	    {0x48, "returnvalue", {}},
	    {0x49, "constructsuper", {9}},
	    {0x4A, "constructprop", {1, 9}},
	    {0x4C, "callproplex", {1, 9}},
	    {0x4E, "callsupervoid", {1, 9}},
	    {0x4F, "callpropvoid", {1, 9}},
	    {0x55, "newobject", {9}},
	    {0x56, "newarray", {9}},
	    {0x57, "newactivation", {}},
	    {0x58, "newclass", {10}},
	    {0x59, "getdescendants", {1}},
	    {0x5A, "newcatch", {12}},
	    {0x5D, "findpropstrict", {1}},
	    {0x5E, "findproperty", {1}},
	    {0x60, "getlex", {1}},
	    {0x61, "setproperty", {1}},
	    {0x62, "getlocal", {13}},
	    {0x63, "setlocal", {13}},
	    {0x64, "getglobalscope", {}},
	    {0x65, "getscopeobject", {3}},
	    {0x66, "getproperty", {1}},
	    {0x68, "initproperty", {1}},
	    {0x6A, "deleteproperty", {1}},
	    {0x6C, "getslot", {14}},
	    {0x6D, "setslot", {14}},
	    {0x6E, "getglobalslot", {14}},
	    {0x6F, "setglobalslot", {14}},
	    {0x70, "convert_s", {}},
	    {0x71, "esc_xelem", {}},
	    {0x72, "esc_xattr", {}},
	    {0x73, "convert_i", {}},
	    {0x74, "convert_u", {}},
	    {0x75, "convert_d", {}},
	    {0x76, "convert_b", {}},
	    {0x77, "convert_o", {}},
	    {0x78, "checkfilter", {}},
	    {0x80, "coerce", {1}},
	    {0x82, "coerce_a", {}},
	    {0x85, "coerce_s", {}},
	    {0x86, "astype", {1}},
	    {0x87, "astypelate", {}},
	    {0x90, "negate", {}},
	    {0x91, "increment", {}},
	    {0x92, "inclocal", {13}},
	    {0x93, "decrement", {}},
	    {0x94, "declocal", {13}},
	    {0x95, "typeof", {}},
	    {0x96, "not", {}},
	    {0x97, "bitnot", {}},
	    {0xA0, "add", {}},
	    {0xA1, "subtract", {}},
	    {0xA2, "multiply", {}},
	    {0xA3, "divide", {}},
	    {0xA4, "modulo", {}},
	    {0xA5, "lshift", {}},
	    {0xA6, "rshift", {}},
	    {0xA7, "urshift", {}},
	    {0xA8, "bitand", {}},
	    {0xA9, "bitor", {}},
	    {0xAA, "bitxor", {}},
	    {0xAB, "equals", {}},
	    {0xAC, "strictequals", {}},
	    {0xAD, "lessthan", {}},
	    {0xAE, "lessequals", {}},
	    {0xB0, "greaterequals", {}},
	    {0xB1, "instanceof", {}},
	    {0xB2, "istype", {1}},
	    {0xB3, "istypelate", {}},
	    {0xB4, "in", {}},
	    {0xC0, "increment_i", {}},
	    {0xC1, "decrement_i", {}},
	    {0xC2, "inclocal_i", {13}},
	    {0xC3, "declocal_i", {13}},
	    {0xC4, "negate_i", {}},
	    {0xC5, "add_i", {}},
	    {0xC6, "subtract_i", {}},
	    {0xC7, "multiply_i", {}},
	    {0xD0, "getlocal_0", {}},
	    {0xD1, "getlocal_1", {}},
	    {0xD2, "getlocal_2", {}},
	    {0xD3, "getlocal_3", {}},
	    {0xD4, "setlocal_0", {}},
	    {0xD5, "setlocal_1", {}},
	    {0xD6, "setlocal_2", {}},
	    {0xD7, "setlocal_3", {}},
	    {0xEF, "debug", {3, 8, 3, 4}},
	    {0xF0, "debugline", {4}},
	    {0xF1, "debugfile", {8}},
};
// clang-format on

hash<int, inst_info_avm2> s_instr;

int read_s24(const uint8_t* p)
{
	const uint32_t v = p[0] | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16;
	return static_cast<int>(v << 8) >> 8;
}

// A zero-terminated string of the record from operand position pos, within
// lim; answers the position after its zero, or -1 when it runs past lim.
int string_end(const unsigned char* op, int pos, int lim)
{
	while (pos < lim && op[pos] != 0)
		++pos;
	return pos < lim ? pos + 1 : -1;
}

void log_chars(const unsigned char* op, int from, int to)
{
	for (int i = from; i < to; ++i)
		log_msg("%c", op[i]);
}

void log_push_list(const unsigned char* op, int length, int lim)
{
	log_msg("\n");
	int pos = 0;
	while (pos < length)
	{
		log_msg("\t\t");
		if (pos >= lim)
		{
			log_msg("%s", kLengthExceeded);
			return;
		}
		const int type = op[pos++];
		static const int kValueBytes[] = {0, 4, 0, 0, 1, 1, 8, 4, 1, 2};
		const int need = type < 10 ? kValueBytes[type] : 0;
		if (pos + need > lim)
		{
			log_msg("%s", kLengthExceeded);
			return;
		}
		switch (type)
		{
		case 0:
		{
			log_msg("\"");
			const int next = string_end(op, pos, lim);
			if (next < 0)
			{
				log_chars(op, pos, lim);
				log_msg("%s\"\n", kLengthExceeded);
				return;
			}
			log_chars(op, pos, next - 1);
			log_msg("\"\n");
			pos = next;
			break;
		}
		case 1:
		{
			const uint32_t bits = op[pos] | op[pos + 1] << 8 | op[pos + 2] << 16 | static_cast<uint32_t>(op[pos + 3]) << 24;
			float f;
			static_assert(sizeof(f) == sizeof(bits), "32-bit float");
			__builtin_memcpy(&f, &bits, sizeof(f));
			log_msg("(float) %f\n", static_cast<double>(f));
			break;
		}
		case 2:
			log_msg("NULL\n");
			break;
		case 3:
			log_msg("undef\n");
			break;
		case 4:
			log_msg("reg[%d]\n", op[pos]);
			break;
		case 5:
			log_msg("bool(%d)\n", op[pos]);
			break;
		case 6:
		{
			// two little-endian halves, the high one first
			const uint64_t hi = op[pos] | op[pos + 1] << 8 | op[pos + 2] << 16 | static_cast<uint32_t>(op[pos + 3]) << 24;
			const uint64_t lo =
			    op[pos + 4] | op[pos + 5] << 8 | op[pos + 6] << 16 | static_cast<uint32_t>(op[pos + 7]) << 24;
			const uint64_t bits = hi << 32 | lo;
			double d;
			__builtin_memcpy(&d, &bits, sizeof(d));
			log_msg("(double) %f\n", d);
			break;
		}
		case 7:
		{
			const uint32_t v = op[pos] | op[pos + 1] << 8 | op[pos + 2] << 16 | static_cast<uint32_t>(op[pos + 3]) << 24;
			log_msg("(int) %d\n", static_cast<int32_t>(v));
			break;
		}
		case 8:
			log_msg("dict_lookup[%d]\n", op[pos]);
			break;
		case 9:
			log_msg("dict_lookup_lg[%d]\n", op[pos] | op[pos + 1] << 8);
			break;
		default:
			break;
		}
		pos += need;
	}
}

void log_constant_pool(const unsigned char* op, int lim)
{
	if (lim < 2)
	{
		log_msg(" %s", kLengthExceeded);
		return;
	}
	const int count = op[0] | op[1] << 8;
	log_msg(" [%d]\n", count);
	int pos = 2;
	for (int i = 0; i < count; ++i)
	{
		log_msg("\t\t\"");
		const int next = string_end(op, pos, lim);
		if (next < 0)
		{
			log_chars(op, pos, lim);
			log_msg("%s\"\n", kLengthExceeded);
			return; // the strings after it lie past the record too
		}
		log_chars(op, pos, next - 1);
		log_msg("\"\n");
		pos = next;
	}
}

void log_function_header(const unsigned char* op, int lim)
{
	const int name_end = string_end(op, 0, lim);
	if (name_end < 0 || name_end + 5 > lim)
	{
		log_msg("\n\t\t%s", kLengthExceeded);
		return;
	}
	const unsigned char* q = op + name_end;
	const int arg_count = q[0] | q[1] << 8;
	const int reg_count = q[2];
	const int flags = q[3] | q[4] << 8;
	log_msg("\n\t\tname = '%s', arg_count = %d, reg_count = %d\n", reinterpret_cast<const char*>(op), arg_count,
	        reg_count);
	log_msg("\t\t        pg = %d\n\t\t        pp = %d\n\t\t        pr = %d\n\t\tss = %d, ps = %d\n\t\tsa = %d, pa = "
	        "%d\n\t\tst = %d, pt = %d\n",
	        (flags >> 8) & 1, (flags >> 7) & 1, (flags >> 6) & 1, (flags >> 5) & 1, (flags >> 4) & 1,
	        (flags >> 3) & 1, (flags >> 2) & 1, (flags >> 1) & 1, flags & 1);
	int pos = name_end + 5;
	for (int i = 0; i < arg_count; ++i)
	{
		const int name_at = pos + 1;
		const int next = pos < lim ? string_end(op, name_at, lim) : -1;
		if (next < 0)
		{
			log_msg("\t\t%s", kLengthExceeded);
			return;
		}
		log_msg("\t\targ[%d] - reg[%d] - '%s'\n", i, op[pos], reinterpret_cast<const char*>(op + name_at));
		pos = next;
	}
	if (pos + 2 > lim)
	{
		log_msg("\t\t%s", kLengthExceeded);
		return;
	}
	log_msg("\t\tfunction length = %d\n", op[pos] | op[pos + 1] << 8);
}

void fill_instruction_table()
{
	for (const avm2_entry& e : s_avm2_table)
		s_instr.add(e.opcode, inst_info_avm2(e.name, e.formats));
}
} // namespace

void log_disasm(const unsigned char* p)
{
	if (!p)
		return;
	const int length = p[0] < 0x80 ? 1 : 3 + (p[1] | p[2] << 8);
	log_disasm(p, p + length);
}

void log_disasm(const unsigned char* p, const unsigned char* end)
{
	if (!p || p >= end)
		return;
	const int code = p[0];
	int format = 2;
	const inst_info* info = s_instruction_table;
	while (info->m_action_id != code && info->m_action_id != 0)
		++info;
	if (info->m_action_id == code)
	{
		log_msg("%-15s", info->m_instruction);
		format = info->m_arg_format;
	}
	else
		log_msg("<unknown>[0x%02X]", code);
	if (code < 0x80)
	{
		log_msg("\n");
		return;
	}
	if (end - p < 3)
	{
		log_msg(" %s", kLengthExceeded);
		return;
	}
	const int length = p[1] | p[2] << 8;
	const unsigned char* op = p + 3;
	// the record's length comes from the block: nothing past its end is read
	const int lim = end - op < length ? static_cast<int>(end - op) : length;
	const bool cut = lim < length;
	switch (format)
	{
	case 1:
		log_msg(" \"");
		log_chars(op, 0, lim);
		log_msg(cut ? "<disasm error -- length exceeded>\n\"\n" : "\"\n");
		break;
	case 2:
		for (int i = 0; i < lim; ++i)
			log_msg(" 0x%02X", op[i]);
		log_msg(cut ? " <disasm error -- length exceeded>\n" : "\n");
		break;
	case 3:
		if (lim < 1)
			log_msg(" %s", kLengthExceeded);
		else
			log_msg(" %d\n", op[0]);
		break;
	case 4:
	case 5:
		if (lim < 2)
			log_msg(" %s", kLengthExceeded);
		else
		{
			const int word = op[0] | op[1] << 8;
			log_msg(" %d\n", format == 5 ? static_cast<int16_t>(word) : word);
		}
		break;
	case 6:
		log_push_list(op, length, lim);
		break;
	case 7:
		log_constant_pool(op, lim);
		break;
	case 8:
		log_function_header(op, lim);
		break;
	default:
		log_msg("\n");
		break;
	}
}

inst_info_avm2::inst_info_avm2(const char* name, const int* formats)
    : m_name(name)
{
	for (const int* f = formats; *f != ARG_END; ++f)
		m_arg_types.push_back(*f);
}

int inst_info_avm2::process(const abc_def* file, const uint8_t* p, const uint8_t* end) const
{
	int length = 1;
	for (int i = 0; i < m_arg_types.size(); ++i)
	{
		const uint8_t* q = p + length;
		const int format = m_arg_types[i];
		int value = 0;
		int n = 0;
		switch (format)
		{
		case ARG_BYTE:
			if (q < end)
			{
				value = *q;
				n = 1;
			}
			break;
		case ARG_OFFSET:
		case ARG_CASE_TABLE:
			if (end - q >= 3)
			{
				value = read_s24(q);
				n = 3;
			}
			break;
		case ARG_END:
			break;
		default:
			if (format < ARG_CASE_TABLE)
				n = read_vu30(value, q, end);
			break;
		}
		if (n == 0)
		{
			if (format <= ARG_END || format > ARG_CASE_TABLE)
				continue;
			log_msg("\t\t%s", kLengthExceeded);
			return static_cast<int>(end - p);
		}
		length += n;
		switch (format)
		{
		case ARG_MULTINAME:
			if (file && value >= 0 && value < file->m_multiname.size())
				log_msg("\t\tmultiname: %s\n", file->get_string(file->m_multiname[value].m_name).c_str());
			else
				log_msg("\t\tmultiname: runtime %i\n", value);
			break;
		case ARG_NAMESPACE:
			if (const namespac* ns = file ? file->get_namespace(value) : nullptr)
				log_msg("\t\tnamespace: %s\n", file->get_string(ns->m_name).c_str());
			else
				log_msg("\t\tnamespace: out of range %i\n", value);
			break;
		case ARG_BYTE:
		case ARG_INT:
			log_msg("\t\tvalue: %i\n", value);
			break;
		case ARG_INTEGER_POOL:
			if (file && value >= 0 && value < file->m_integer.size())
				log_msg("\t\tvalue: %i\n", file->m_integer[value]);
			else
				log_msg("\t\tvalue: out of range %i\n", value);
			break;
		case ARG_UINTEGER_POOL:
			if (file && value >= 0 && value < file->m_uinteger.size())
				log_msg("\t\tvalue: %ui\n", file->m_uinteger[value]);
			else
				log_msg("\t\tvalue: out of range %i\n", value);
			break;
		case ARG_DOUBLE_POOL:
			if (file && value >= 0 && value < file->m_double.size())
				log_msg("\t\tvalue: %f\n", file->m_double[value]);
			else
				log_msg("\t\tvalue: out of range %i\n", value);
			break;
		case ARG_STRING_POOL:
			if (file && value >= 0 && value < file->m_string.size())
				log_msg("\t\tstring: %s\n", file->m_string[value].c_str());
			else
				log_msg("\t\tstring: out of range %i\n", value);
			break;
		case ARG_COUNT:
			log_msg("\t\tcount: %i\n", value);
			break;
		case ARG_CLASS:
			log_msg("\t\tclass: %i\n", value);
			break;
		case ARG_METHOD:
			if (const as_3_function* method = file ? file->get_method(value) : nullptr)
				log_msg("\t\tfunction: %s\n", file->get_string(method->m_name).c_str());
			else
				log_msg("\t\tfunction: out of range %i\n", value);
			break;
		case ARG_EXCEPTION:
			log_msg("\t\texception: %i\n", value);
			break;
		case ARG_REGISTER:
			log_msg("\t\tregister: %i\n", value);
			break;
		case ARG_SLOT:
			log_msg("\t\tslot index: %i\n", value);
			break;
		case ARG_OFFSET:
			log_msg("\t\toffset: %i\n", value);
			break;
		case ARG_CASE_TABLE:
		{
			log_msg("\t\tdefault offset: %i\n", value);
			int count = 0;
			const int m = read_vu30(count, p + length, end);
			if (m == 0)
			{
				log_msg("\t\t%s", kLengthExceeded);
				return static_cast<int>(end - p);
			}
			length += m;
			// a count past the code lists the offsets that are there
			for (int k = 0; count >= 0 && k <= count; ++k)
			{
				if (end - (p + length) < 3)
				{
					log_msg("\t\t%s", kLengthExceeded);
					return static_cast<int>(end - p);
				}
				log_msg("\t\toffset %i: %i\n", k, read_s24(p + length));
				length += 3;
			}
			break;
		}
		default:
			break;
		}
	}
	return length;
}

void log_disasm_avm2(const membuf& code, const abc_def* file)
{
	if (s_instr.size() == 0)
		fill_instruction_table();
	const uint8_t* bytes = static_cast<const uint8_t*>(code.data());
	const int size = code.size();
	int ip = 0;
	while (ip < size)
	{
		const int opcode = bytes[ip];
		const int index = s_instr.find_index(opcode);
		if (index < 0)
		{
			log_msg(":\tunknown opcode 0x%02X\n", opcode);
			ip += 1;
			continue;
		}
		const inst_info_avm2& info = hash<int, inst_info_avm2>::iterator(&s_instr, index)->second;
		std::printf(":\t%s\n", info.m_name);
		if (info.m_arg_types.size() == 0)
			ip += 1;
		else
			ip += info.process(file, bytes + ip, bytes + size);
	}
}

void clear_disasm() { s_instr.clear(); }

} // namespace vqswf
