#!/usr/bin/env python3
"""Lists the functions of a WebAssembly module that can be on the stack while the page waits: those
that call, directly or through a function pointer, an import that waits (EM_ASYNC_JS's
__asyncjs__*, emscripten_sleep and Emscripten's other waiting imports). Asyncify needs to rewrite
only these (its ASYNCIFY_ONLY list); the rest of the game runs as it was compiled.

    waiting_functions.py MODULE_WASM LIST [IMPORT...]

MODULE_WASM is linked as the page is, with names (--profiling-funcs) and Asyncify rewriting next to
nothing (ASYNCIFY_ONLY=[main]), so that it holds the functions Asyncify meets in the page's link;
each IMPORT names an import that waits besides Emscripten's own (an EM_ASYNC_JS function goes by
its own name in the names section).

A call through a pointer (call_indirect, or Emscripten's invoke_* around a call that may throw)
reaches only functions in the table of its type (WebAssembly traps on any other), and of those:
the one whose index is the constant called, when it is one; a virtual function (one in a vtable),
only through a load of one of its slots; any other function whose index is kept in memory or
passed around in the code. So the list holds every function that can wait, and more where types
and numbers coincide.
"""

import fnmatch
import pathlib
import sys

# Emscripten's imports that wait (its DEFAULT_ASYNCIFY_IMPORTS), by name in module "env".
WAITING_IMPORTS = ("__asyncjs__*", "emscripten_sleep", "emscripten_wget", "emscripten_wget_data",
                   "emscripten_idb_*", "SDL_Delay", "emscripten_scan_registers",
                   "emscripten_lazy_load_code", "emscripten_fiber_swap", "_emval_await",
                   "_dlopen_js", "__wasi_fd_sync", "fd_sync")


class Reader:
    def __init__(self, data, at=0):
        self.data, self.at = data, at

    def byte(self):
        b = self.data[self.at]
        self.at += 1
        return b

    def _leb(self):
        """A LEB128 number's bits, how many, and its last byte."""
        result = shift = 0
        while True:
            b = self.byte()
            result |= (b & 0x7F) << shift
            shift += 7
            if b < 0x80:
                return result, shift, b

    def uleb(self):
        return self._leb()[0]

    def sleb(self):
        result, shift, last = self._leb()
        return result - (1 << shift) if last & 0x40 else result

    def skip_leb(self):
        while self.byte() & 0x80:
            pass

    def name(self):
        n = self.uleb()
        self.at += n
        return self.data[self.at - n:self.at].decode("utf-8", "replace")

    def valtypes(self):
        n = self.uleb()
        self.at += n
        return self.data[self.at - n:self.at]


# The letters of Emscripten's signatures, as WebAssembly's value types.
VALTYPE = {"i": 0x7F, "j": 0x7E, "f": 0x7D, "d": 0x7C}

# Opcodes by what follows them: one LEB number, a memory argument (two).
ONE_LEB = {0x0C, 0x0D, 0x10, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x41, 0x42, 0xD2}
MEMARG = set(range(0x28, 0x3F))


def arity(op):
    """The values an instruction of the straight-line kinds takes and leaves, or None."""
    if op in (0x20, 0x23) or 0x41 <= op <= 0x44 or op == 0x3F:
        return 0, 1
    if op in (0x21, 0x24, 0x1A):
        return 1, 0
    if op in (0x22, 0x40) or 0x28 <= op <= 0x35:
        return 1, 1
    if 0x36 <= op <= 0x3E:
        return 2, 0
    if op == 0x1B:
        return 3, 1
    unary = {0x45, 0x50, 0x67, 0x68, 0x69, 0x79, 0x7A, 0x7B} | set(range(0x8B, 0x92)) | \
        set(range(0x99, 0xA0)) | set(range(0xA7, 0xC5))
    if op in unary:
        return 1, 1
    if 0x46 <= op <= 0xA6:
        return 2, 1
    return None


class Site:
    """A call through a pointer: the function type called, and what the pointer is known to be:
    a table index (an i32.const), the slot of a vtable at an offset (a load at that offset), or
    nothing known (None for both)."""

    def __init__(self, called, producer):
        self.called = called
        self.constant = self.slot = None
        if producer is not None:
            op, immediate = producer
            if op == 0x41:
                self.constant = immediate
            elif op == 0x28 and 0 < immediate < 1024:
                self.slot = immediate


def calls_of(body, types, type_of_function, invoke_arguments, kept):
    """The direct callees, the calls through pointers (Sites) and the offsets of the 32-bit
    loads of one function body; adds to `kept` the value of each i32.const that may be kept
    somewhere (stored, set, passed, or lost track of) rather than only computed with or
    called at once.
    invoke_arguments maps each invoke_* import to the type of the function it calls."""
    r = Reader(body)
    for _ in range(r.uleb()):  # the locals
        r.uleb()
        r.byte()
    direct, sites, offsets = set(), [], set()
    # What made each value on the stack, as far as the straight-line code shows (None: unknown).
    stack = []

    def pop(n, keeps=False):
        taken = stack[len(stack) - n:] if n else []
        del stack[len(stack) - n:]
        if keeps:
            keep(taken)
        return [None] * (n - len(taken)) + taken

    def keep(producers):
        kept.update(p[1] for p in producers if p is not None and p[0] == 0x41)

    while r.at < len(body):
        op = r.byte()
        immediate = None
        if op == 0x10:
            f = r.uleb()
            params, results = type_of_function[f]
            taken = pop(len(params))
            if f in invoke_arguments:
                sites.append(Site(invoke_arguments[f], taken[0] if taken else None))
                taken = taken[1:]
            keep(taken)
            direct.add(f)
            stack.extend([None] * len(results))
            continue
        if op == 0x11:
            t = r.uleb()
            r.uleb()
            sites.append(Site(types[t], pop(1)[0]))
            params, results = types[t]
            pop(len(params), keeps=True)
            stack.extend([None] * len(results))
            continue
        if op in (0x02, 0x03, 0x04):
            b = r.data[r.at]
            if b == 0x40 or b >= 0x6F:
                r.at += 1
            else:
                r.skip_leb()
        elif op in (0x41, 0x42):
            immediate = r.sleb()
        elif op in ONE_LEB:
            immediate = r.uleb()
        elif op in MEMARG:
            r.skip_leb()
            immediate = r.uleb()
            if op == 0x28:
                offsets.add(immediate)
        elif op == 0x0E:
            for _ in range(r.uleb() + 1):
                r.skip_leb()
        elif op in (0x3F, 0x40, 0xD0):
            r.byte()
        elif op == 0x43:
            r.at += 4
        elif op == 0x44:
            r.at += 8
        elif op == 0x1C:
            r.valtypes()
        elif op == 0xFC:
            sub = r.uleb()
            if sub in (8, 10, 12, 14):
                r.skip_leb()
                r.skip_leb()
            elif sub in (9, 11, 13, 15, 16, 17):
                r.skip_leb()
            elif sub > 7:
                raise SystemExit("waiting_functions: unknown opcode 0xfc %d" % sub)
            keep(stack)
            stack.clear()
            continue
        elif op in (0x00, 0x01, 0x05, 0x0B, 0x0F, 0x1A, 0x1B) or 0x45 <= op <= 0xC4 or op == 0xD1:
            pass
        else:
            raise SystemExit("waiting_functions: unknown opcode 0x%02x" % op)
        counts = arity(op)
        if counts is None:
            # Control flow: what is on the stack after it is not followed.
            keep(stack)
            stack.clear()
        else:
            # Stored (the value, not the address), set, or chosen between: it may be kept.
            if 0x36 <= op <= 0x3E:
                keep(pop(1))
            pop(counts[0] - (1 if 0x36 <= op <= 0x3E else 0), keeps=op in (0x21, 0x22, 0x24, 0x1B))
            stack.extend([(op, immediate)] * counts[1])
    return direct, sites, offsets


def vtable_slots(memory, table_index, names):
    """For each function in a vtable, the offsets of its slots from the vtable's start (where
    an object's vtable pointer points); None for a function whose index is in memory elsewhere.

    A vtable is a run of function indices after the offset to the object's top (0 or below) and
    the address of a type_info."""
    def word(a):
        b = memory.get(a), memory.get(a + 1), memory.get(a + 2), memory.get(a + 3)
        return None if None in b else int.from_bytes(bytes(b), "little")

    def is_type_info(a):
        # A type_info holds its vtable pointer, then the address of the type's mangled name.
        name = word(a + 4) if a is not None else None
        if name is None or word(a) is None:
            return False
        length = 0
        while memory.get(name + length, 0) != 0:
            if not 0x20 < memory[name + length] < 0x7F:
                return False
            length += 1
        return length > 0

    vtables, elsewhere = {}, set()
    for a in sorted(memory):
        if a % 4:
            continue
        w = word(a)
        if w not in table_index or is_type_info(a):
            continue
        f = table_index[w]
        start = a
        while word(start - 4) in table_index:
            start -= 4
        top = word(start - 8)
        if top is not None and (top == 0 or top >= 0x80000000) and is_type_info(word(start - 4)):
            vtables.setdefault(f, set()).add(a - start)
        else:
            elsewhere.add(f)
    # A function in a vtable is a virtual function, whose address C++ keeps nowhere else: its
    # index elsewhere in memory is some other number that happens to be equal.
    slots = {f: None for f in elsewhere}
    slots.update(vtables)
    return slots


def main():
    data = pathlib.Path(sys.argv[1]).read_bytes()
    if data[:4] != b"\0asm":
        raise SystemExit("waiting_functions: %s is no WebAssembly module" % sys.argv[1])
    types, imports, declared, table_index, bodies, names = [], [], [], {}, [], {}
    memory = {}

    def constant(r):
        # An offset expression: i32.const N, end.
        if r.byte() != 0x41:
            raise SystemExit("waiting_functions: an offset that is no constant")
        n = r.sleb()
        if r.byte() != 0x0B:
            raise SystemExit("waiting_functions: an offset that is no constant")
        return n

    r = Reader(data, 8)
    while r.at < len(data):
        section, size = r.byte(), r.uleb()
        end = r.at + size
        if section == 1:
            for _ in range(r.uleb()):
                r.byte()  # 0x60
                types.append((bytes(r.valtypes()), bytes(r.valtypes())))
        elif section == 2:
            for _ in range(r.uleb()):
                r.name(), r.name()
                kind = r.byte()
                if kind == 0:
                    imports.append(r.uleb())
                elif kind == 1:
                    r.byte()
                    r.skip_leb() if r.byte() == 0 else (r.skip_leb(), r.skip_leb())
                elif kind == 2:
                    r.skip_leb() if r.byte() == 0 else (r.skip_leb(), r.skip_leb())
                else:
                    r.at += 2
        elif section == 3:
            declared = [r.uleb() for _ in range(r.uleb())]
        elif section == 9:
            for _ in range(r.uleb()):
                if r.uleb() != 0:
                    raise SystemExit("waiting_functions: an element segment of another kind")
                at = constant(r)
                for k in range(r.uleb()):
                    table_index[at + k] = r.uleb()
        elif section == 11:
            for _ in range(r.uleb()):
                if r.uleb() != 0:
                    raise SystemExit("waiting_functions: a data segment of another kind")
                at = constant(r)
                n = r.uleb()
                for k in range(n):
                    memory[at + k] = data[r.at + k]
                r.at += n
        elif section == 10:
            for _ in range(r.uleb()):
                n = r.uleb()
                bodies.append(data[r.at:r.at + n])
                r.at += n
        elif section == 0 and r.name() == "name":
            while r.at < end:
                kind, length = r.byte(), r.uleb()
                after = r.at + length
                if kind == 1:
                    for _ in range(r.uleb()):
                        index = r.uleb()
                        names[index] = r.name()
                r.at = after
        r.at = end

    count = len(imports)
    waiting_imports = WAITING_IMPORTS + tuple(sys.argv[3:])
    type_of = [types[t] for t in imports] + [types[t] for t in declared]
    waits, invokes = set(), {}
    for i in range(count):
        # Emscripten shortens the imports' own names; the names section keeps them.
        name = names.get(i, "")
        if any(fnmatch.fnmatchcase(name, p) for p in waiting_imports):
            waits.add(i)
        elif name.removeprefix("legalimport$").startswith("invoke_"):
            # invoke_SIG(pointer, arguments...) calls the pointer, of type SIG (the result's
            # letter, then the arguments'), with the arguments.
            sig = name.removeprefix("legalimport$")[len("invoke_"):]
            invokes[i] = (bytes(VALTYPE[c] for c in sig[1:]),
                          b"" if sig[0] == "v" else bytes([VALTYPE[sig[0]]]))
    if not waits:
        raise SystemExit("waiting_functions: %s imports nothing that waits" % sys.argv[1])
    slots = vtable_slots(memory, table_index, names)
    by_type = {}
    for f in set(table_index.values()):
        by_type.setdefault(type_of[f], set()).add(f)

    def targets(site, offsets):
        """The functions a call through a pointer may reach, in a function that loads words at
        these offsets. A function in no vtable whose index the code only ever calls at once
        (as Emscripten calls a function that may throw, through invoke_*) is reached from there
        alone; one only in vtables, through a load of one of its slots, at the call or before it
        (kept in a local) in the same function; any other, from any call of its type."""
        if site.constant is not None:
            f = table_index.get(site.constant)
            return {f} if f is not None and type_of[f] == site.called else set()
        loaded = offsets if site.slot is None else {site.slot}
        return {f for f in by_type.get(site.called, ()) if f in loose or
                (f in slots and slots[f] & loaded)}

    kept, calls = set(), []
    for body in bodies:
        calls.append(calls_of(body, types, type_of, invokes, kept))
    # The functions whose index may be anywhere: in memory other than in a vtable, or in the code
    # other than at a call (but a virtual function's).
    loose = {f for i, f in table_index.items() if (f in slots and slots[f] is None) or
             (f not in slots and i in kept)}
    callers = {}
    for k, (direct, sites, offsets) in enumerate(calls):
        f = count + k
        for target in direct - set(invokes):
            callers.setdefault(target, set()).add(f)
        # Emscripten's dynCall_* call, for its invoke_*, the index they are handed: any of the type.
        trampoline = names.get(f, "").removeprefix("legalstub$").startswith("dynCall_")
        for site in sites:
            for target in (by_type.get(site.called, ()) if trampoline else
                           targets(site, offsets | {0})):
                callers.setdefault(target, set()).add(f)
    # Everything that reaches a waiting import, walking back from the imports.
    reach, todo = set(waits), list(waits)
    while todo:
        for caller in callers.get(todo.pop(), ()):
            if caller not in reach:
                reach.add(caller)
                todo.append(caller)
    listed = sorted(names.get(f, "") for f in reach if f >= count)
    if "" in listed:
        raise SystemExit("waiting_functions: %s has functions without names" % sys.argv[1])
    # Emscripten reads a '.' in the list as a space (and '#', '?' as '&', ','), and Asyncify a '*'
    # as anything: a name's '.' (".1" of a second copy) is written as '*'.
    pathlib.Path(sys.argv[2]).write_text("".join(n.replace(".", "*") + "\n" for n in listed),
                                         encoding="utf-8")
    print("waiting_functions: %d of %d functions can wait" % (len(listed), len(bodies)))


if __name__ == "__main__":
    main()
