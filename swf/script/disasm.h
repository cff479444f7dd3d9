#ifndef VQSWF_SCRIPT_DISASM_H_INCLUDED
#define VQSWF_SCRIPT_DISASM_H_INCLUDED

#include "swf/base/array.h"

#include <cstdint>

namespace vqswf
{

class abc_def;
class membuf;

//! Operand kinds of ActionScript 3 instructions; 0 ends a list.
enum arg_format_avm2
{
	ARG_END = 0,
	ARG_MULTINAME,
	ARG_NAMESPACE,
	ARG_BYTE,
	ARG_INT,
	ARG_INTEGER_POOL,
	ARG_UINTEGER_POOL,
	ARG_DOUBLE_POOL,
	ARG_STRING_POOL,
	ARG_COUNT,
	ARG_CLASS,
	ARG_METHOD,
	ARG_EXCEPTION,
	ARG_REGISTER,
	ARG_SLOT,
	ARG_OFFSET,
	ARG_CASE_TABLE
};

//! One ActionScript 3 instruction of the listing: its name and operands.
struct inst_info_avm2
{
	inst_info_avm2() {}
	//! formats ends with ARG_END, which is not kept.
	inst_info_avm2(const char* name, const int* formats);

	//! Lists the operands of the instruction at p (its opcode byte), reading
	//! nothing at or past end; answers the instruction's length.
	int process(const abc_def* file, const uint8_t* p, const uint8_t* end) const;

	const char* m_name = nullptr;
	array<int> m_arg_types;
};

//! Lists one action record whole (its length taken from the record).
void log_disasm(const unsigned char* p);
//! Lists the action record at p, reading nothing at or past end.
void log_disasm(const unsigned char* p, const unsigned char* end);
//! Lists an ActionScript 3 method body; pool indexes are resolved through file.
void log_disasm_avm2(const membuf& code, const abc_def* file);
//! Frees the ActionScript 3 instruction table.
void clear_disasm();

} // namespace vqswf

#endif
