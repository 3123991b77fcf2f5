# Malta has nothing at the loader's serial port, so the debugger plays its two registers. Each
# watchpoint stops just behind the load or store, whose rt field names the register concerned.

define find_rt
  set $rt = *(unsigned *)($pc - 4) >> 16 & 31
end

# Line status: the holding register is always empty.
rwatch *(unsigned *)0xb8020014
commands
  silent
  find_rt
  eval "set $r%d = 0x20", $rt
  continue
end

# Transmit holding register.
awatch *(unsigned *)0xb8020000
commands
  silent
  find_rt
  eval "append binary value build/linux/loader.log (char)$r%d", $rt
  continue
end

continue
