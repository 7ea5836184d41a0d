# bash completion for holvin: its only options.
_holvin() {
  local cur="${COMP_WORDS[COMP_CWORD]}"
  COMPREPLY=($(compgen -W "--help --version --check-start" -- "$cur"))
}
complete -F _holvin holvin
