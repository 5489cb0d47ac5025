#pragma once
// What the profit-distribution screens read besides the distribution core:
// the company's city, and for the partner's entry dialog, from the partners
// register: the accounts and participants the posting falls back
// on when the grid row names none of its own.

namespace zorv {

class Connection;

struct TCadastroSocioLancamento {
    bool encontrado = false;
    int conta = 0;            // BDCODCTA: net credit
    int terceiro = 0;         // BDCODTER
    int contaConvenio = 0;    // BDCODCTACONV
    int terceiroConvenio = 0; // BDCODTERCONV
    int irRetido = 0;         // BDIRRETIDO: withheld IRRF (credit)
    int irACompensar = 0;     // BDIRACOMPENSAR: IR to compensate (asset)
};

// The register row of (empresa, socio); every code 0 when it has none.
TCadastroSocioLancamento LerCadastroSocioLancamento(Connection &c, int empresa, int socio);

// The company's city (TEMPRESAS.BDCODCID; 999999 abroad); 0 when none.
int CidadeEmpresaDistribuicao(Connection &c, int empresa);

} // namespace zorv
