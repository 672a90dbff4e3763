// Lua 5.4 as a speed reference for the interpreter benchmarks: a state holding the script
// variables as tables (A, B and C, indexes 0 to 99, all 0) in upvalues of a compiled function,
// which runs a statement a given number of times.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <string>

namespace bench {

class LuaReference {
 public:
  // body is Lua source run once per round (it may name A, B, C, P and the round number i);
  // setup runs once before (it may set variables). P is a function that does nothing, standing
  // for a command that passes without effect.
  LuaReference(const std::string& setup, const std::string& body) : lua_(luaL_newstate()) {
    luaL_openlibs(lua_);
    const std::string chunk =
        "local A, B, C = {}, {}, {}\n"
        "for i = 0, 99 do A[i] = 0; B[i] = 0; C[i] = 0 end\n"
        "local P = function() end\n" +
        setup +
        "\n"
        "local r\n"
        "return function(n) for i = 1, n do\n" +
        body + "\nend return r end\n";
    if (luaL_loadstring(lua_, chunk.c_str()) != LUA_OK || lua_pcall(lua_, 0, 1, 0) != LUA_OK) {
      std::fprintf(stderr, "lua reference: %s\n", lua_tostring(lua_, -1));
      std::abort();
    }
    runner_ = luaL_ref(lua_, LUA_REGISTRYINDEX);
  }
  ~LuaReference() { lua_close(lua_); }
  LuaReference(const LuaReference&) = delete;
  LuaReference& operator=(const LuaReference&) = delete;

  // Runs the body rounds times.
  void Run(int rounds) {
    lua_rawgeti(lua_, LUA_REGISTRYINDEX, runner_);
    lua_pushinteger(lua_, rounds);
    lua_call(lua_, 1, 1);
    lua_pop(lua_, 1);
  }

 private:
  lua_State* lua_;
  int runner_ = LUA_NOREF;
};

}  // namespace bench
