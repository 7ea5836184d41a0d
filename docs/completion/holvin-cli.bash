# bash completion for holvin-cli

_holvin_cli() {
  local cur prev subcommand
  cur="${COMP_WORDS[COMP_CWORD]}"
  prev="${COMP_WORDS[COMP_CWORD-1]}"
  local subcommands="readers info dump read-ram write-ram flash update-firmware scripts verify"

  if [[ ${COMP_CWORD} -eq 1 ]]; then
    COMPREPLY=($(compgen -W "${subcommands} --help" -- "${cur}"))
    return
  fi
  subcommand="${COMP_WORDS[1]}"

  case "${prev}" in
    --reader)
      COMPREPLY=($(compgen -d -- "${cur}"))
      return ;;
    --list)
      COMPREPLY=($(compgen -f -- "${cur}"))
      return ;;
    -m|--mapper)
      local scripts
      scripts="$("${COMP_WORDS[0]}" scripts 2>/dev/null | cut -f1)"
      COMPREPLY=($(compgen -W "${scripts}" -- "${cur}"))
      return ;;
    --prg)
      COMPREPLY=($(compgen -W "16K 32K 64K 128K 256K 512K 1M 2M" -- "${cur}"))
      return ;;
    --chr)
      COMPREPLY=($(compgen -W "0 8K 16K 32K 64K 128K 256K 512K 1M" -- "${cur}"))
      return ;;
    --ram)
      COMPREPLY=($(compgen -W "8K 16K 32K" -- "${cur}"))
      return ;;
    --mirroring)
      COMPREPLY=($(compgen -W "mapper horizontal vertical four-screen" -- "${cur}"))
      return ;;
    --passes)
      COMPREPLY=($(compgen -W "2 3" -- "${cur}"))
      return ;;
  esac

  local common="--json --quiet --help"
  local options
  case "${subcommand}" in
    readers) options="--reader ${common}" ;;
    info) options="--reader --old-adapter ${common}" ;;
    dump) options="--reader --mapper --prg --chr --ram --auto --mirroring --old-adapter --passes --nes2 --list ${common}" ;;
    read-ram|write-ram) options="--reader --mapper --prg --ram --auto --old-adapter ${common}" ;;
    flash) options="--reader --mapper --old-adapter ${common}" ;;
    update-firmware) options="--reader ${common}" ;;
    scripts) options="${common}" ;;
    verify) options="--list ${common}" ;;
  esac

  if [[ "${cur}" == -* ]]; then
    COMPREPLY=($(compgen -W "${options}" -- "${cur}"))
    return
  fi
  case "${subcommand}" in
    dump|flash|verify) COMPREPLY=($(compgen -f -X '!*.nes' -- "${cur}") $(compgen -d -- "${cur}")) ;;
    read-ram|write-ram) COMPREPLY=($(compgen -f -X '!*.sav' -- "${cur}") $(compgen -d -- "${cur}")) ;;
  esac
}
complete -o filenames -F _holvin_cli holvin-cli
