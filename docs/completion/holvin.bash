# bash completion for holvin: its only options.
_holvin() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
}
complete -F _holvin holvin
